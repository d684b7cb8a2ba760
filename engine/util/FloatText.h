#pragma once
// Floats as text for people and for replies that must repeat byte for byte.
#include <string>

namespace engine {

// The shortest decimal text that reads back as the same float: 0.1f is "0.1", not
// "0.100000001"; "nan", "inf" and "-inf" for the values that are not finite.
std::string ShortestFloatText(float value);
// The same for doubles: the shortest text that reads back as the same double (up to 17 digits).
std::string ShortestDoubleText(double value);

}  // namespace engine
