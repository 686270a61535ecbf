#pragma once

#include <sstream>
#include <string>

namespace velmo::fake {

// Numbers as a person writes them in a journal line: 15, 0.6, 1.5.
inline std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace velmo::fake
