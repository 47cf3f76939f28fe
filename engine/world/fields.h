#pragma once
// Field reflection: every kind lists its own public fields by name, once, in
// `describe`. The same list feeds the JSON dump of the headless runner and the
// per-instance settings of room files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(std::string_view name, double& v) = 0;
    virtual void field(std::string_view name, int& v) = 0;
    virtual void field(std::string_view name, bool& v) = 0;
    virtual void field(std::string_view name, std::string& v) = 0;
    virtual void field(std::string_view name, std::vector<double>& v) = 0;
    virtual void field(std::string_view name, std::vector<int>& v) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void field(std::string_view name, std::vector<std::vector<double>>& v) = 0;

    // Reads as `f("name", value)`.
    template <class T>
    void operator()(std::string_view name, T& v) { field(name, v); }
};

}  // namespace eng
