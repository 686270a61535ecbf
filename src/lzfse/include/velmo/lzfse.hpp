#pragma once

// The whole codec: decoding and encoding. The application itself includes only velmo/lzfse/decode.hpp.

#include "velmo/lzfse/decode.hpp"
#include "velmo/lzfse/encode.hpp"
