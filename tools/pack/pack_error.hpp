#pragma once

#include <stdexcept>

namespace velmo::pack {

// A fault that stops the packer, with a message for people.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velmo::pack
