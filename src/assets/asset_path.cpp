/*
 * Turns a URL path into a path relative to the asset folder by working on text alone. The scheme
 * handler feeds requestedAssetPath's result to containedAssetPath, which joins it to the root,
 * standardizes it and compares prefixes. The handler then uses pathExtension on what remains to
 * choose the content type.
 */
#include "assets/asset_path.hpp"

#include <vector>

namespace velmo {

std::string requestedAssetPath(std::string_view urlPath) {
    while (urlPath.starts_with('/')) urlPath.remove_prefix(1);
    std::string path(urlPath);
    if (path.empty() || path.ends_with('/')) path += "index.html";
    return path;
}

std::string standardizedPath(std::string_view absolutePath) {
    std::vector<std::string_view> components;
    while (!absolutePath.empty()) {
        const auto slash = absolutePath.find('/');
        const auto component = absolutePath.substr(0, slash);
        absolutePath = slash == std::string_view::npos ? std::string_view{} : absolutePath.substr(slash + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (!components.empty()) components.pop_back();
            continue;
        }
        components.push_back(component);
    }
    if (components.empty()) return "/";
    std::string path;
    for (const auto component : components) {
        path += '/';
        path += component;
    }
    return path;
}

std::optional<std::string> containedAssetPath(const std::string& rootPath, std::string_view requested) {
    const std::string target = standardizedPath(rootPath + "/" + std::string(requested));
    // The closing slash keeps siblings out: under root "/r/orvanes", "../orvanes2/x" standardizes
    // to "/r/orvanes2/x", which starts with the root's text but not with "/r/orvanes/".
    const std::string prefix = rootPath + "/";
    if (!target.starts_with(prefix)) return std::nullopt;
    return target.substr(prefix.size());
}

std::string_view pathExtension(std::string_view path) {
    const auto slash = path.rfind('/');
    // Dots in folder names do not count: "v1.2/readme" has no extension.
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

} // namespace velmo
