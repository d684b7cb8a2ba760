#pragma once
// A small chart drawn as inline SVG: axes from zero with round ticks, lines, bars, boxes,
// whiskers, dots and a target band. x is either a number line or a row of named slots (0, 1, ...).
#include <string>
#include <utility>
#include <vector>

class SvgChart {
public:
    SvgChart(std::string title, std::string xTitle, std::string yTitle, double xMax, double yMax);

    // Named slots instead of a number line: slot i is centred at x = i, the x range is -0.5..n-0.5.
    void SetSlots(std::vector<std::string> names);

    void Line(const std::vector<std::pair<double, double>>& points, const std::string& color, bool steps);
    void Bar(double x, double halfWidth, double y, const std::string& color);
    void Box(double x, double halfWidth, double low, double high, double middle, const std::string& color);
    void Whisker(double x, double low, double high);
    void Dot(double x, double y, const std::string& color);
    void Band(double low, double high, const std::string& label);  // a shaded y range
    void Note(double x, double y, const std::string& text);        // small text above a point
    void Legend(const std::string& text, const std::string& color);

    std::string Svg() const;

    static const std::string& Color(std::size_t index);  // a palette that cycles

private:
    double X(double x) const;
    double Y(double y) const;

    std::string title_, xTitle_, yTitle_;
    double xMin_ = 0.0, xMax_, yMax_;
    std::vector<std::string> slots_;
    std::vector<std::pair<std::string, std::string>> legend_;
    std::string back_;   // drawn under the data (bands)
    std::string body_;
};
