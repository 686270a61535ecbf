#pragma once

#include <string>
#include <string_view>

namespace velmo {

// The Content-Type of a served file, chosen by its extension in any letter case;
// "application/octet-stream" for an extension not in the table and for none.
std::string_view mimeTypeForExtension(std::string_view extension);

} // namespace velmo
