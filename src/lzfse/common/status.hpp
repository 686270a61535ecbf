#pragma once

// The internal result of a step that produces no value: nothing on success, else the error.

#include <optional>

#include "velmo/lzfse/common.hpp"

namespace velmo::lzfse {

using Status = std::optional<Error>;

inline constexpr Status success{};

} // namespace velmo::lzfse
