#pragma once
// When this program was built, as "MM/dd/yyyy HH:mm:ss".
#include <string>

class CurrentCompileTime {
public:
    static const std::string Time;
};
