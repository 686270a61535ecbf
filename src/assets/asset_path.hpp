#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// The asset path a request's percent-decoded URL path asks for: leading "/" removed, and
// "index.html" appended to a folder (an empty path or one ending in "/").
std::string requestedAssetPath(std::string_view urlPath);

// An absolute path with "." and empty components dropped and each ".." removing the component
// before it (never climbing above "/"); no trailing "/" except for "/" itself.
std::string standardizedPath(std::string_view absolutePath);

// The asset path proper of a request inside the asset folder `rootPath` (standardized), or none
// when it leaves the folder or is the folder itself.
std::optional<std::string> containedAssetPath(const std::string& rootPath, std::string_view requested);

// The text after the last "." of the last component; empty when there is none or the name only
// starts with one.
std::string_view pathExtension(std::string_view path);

} // namespace velmo
