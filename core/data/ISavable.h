#pragma once
// Interface of every persisting component or asset; each gives IsThisAvailable its own meaning.
#include <string>

template <class T>
class ISavable {
public:
    virtual ~ISavable() = default;
    virtual bool IsThisAvailable() const = 0;
    virtual void SetIsThisAvailable(bool value) = 0;
    virtual void Save(const std::string& key, T value) = 0;
    virtual T LoadSave(const std::string& key, T defaultValue) = 0;
};
