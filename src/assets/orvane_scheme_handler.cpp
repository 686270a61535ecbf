#include "assets/orvane_scheme_handler.hpp"

#include "assets/asset_path.hpp"
#include "assets/file_reader.hpp"
#include "assets/mime_types.hpp"
#include "assets/pack_name.hpp"
#include "velmo/lzfse/decode.hpp"

namespace velmo {
namespace {

constexpr std::string_view notFoundBody = "Not found";

void respond(platform::SchemeTask& task, const platform::Url& url, int status, std::string_view contentType,
             const platform::Bytes& body) {
    platform::HeaderFields headers{
        {"Content-Type", std::string(contentType)},
        {"Content-Length", std::to_string(body.size())},
        {"Cache-Control", "no-cache"},
        {"Access-Control-Allow-Origin", "*"},
    };
    const auto response = platform::HttpResponse::make(url, status, "HTTP/1.1", std::move(headers));
    if (!response) {
        task.didFailWithError(platform::makeUrlError(platform::UrlError::cannotParseResponse));
        return;
    }
    task.didReceiveResponse(*response);
    task.didReceiveData(body);
    task.didFinish();
}

} // namespace

OrvaneSchemeHandler::OrvaneSchemeHandler(const platform::Bundle& bundle) {
    if (const auto resources = bundle.resourcePath())
        root_ = std::filesystem::path(standardizedPath((std::filesystem::absolute(*resources) / "orvanes").string()));
}

std::filesystem::path OrvaneSchemeHandler::packed(const std::filesystem::path& folder, std::string_view assetPath) {
    return folder / packFileName(assetPath);
}

std::optional<platform::Bytes> OrvaneSchemeHandler::readPacked(const std::filesystem::path& packFile) {
    // Pack files are small: one read into a buffer kept for the next request costs a third of mapping
    // them (map, a fault per page, unmap), so reading is the cheaper way to get them in one piece.
    thread_local FileReader reader;
    const auto packed = reader.read(packFile);
    if (!packed) return std::nullopt;
    auto unpacked = lzfse::decodeAll(*packed);
    if (!unpacked) return std::nullopt;
    return std::move(unpacked).value();
}

void OrvaneSchemeHandler::startURLSchemeTask(platform::SchemeTask& task) {
    const auto& url = task.requestUrl();
    if (!url || url->host() != host || !root_) {
        task.didFailWithError(platform::makeUrlError(platform::UrlError::badURL));
        return;
    }
    const std::string rootPath = root_->string();
    const auto assetPath = containedAssetPath(rootPath, requestedAssetPath(url->path()));
    if (!assetPath) {
        respond(task, *url, 403, "text/plain", {});
        return;
    }
    const auto body = readPacked(packed(*root_, *assetPath));
    if (!body) {
        respond(task, *url, 404, "text/plain", platform::bytesOf(notFoundBody));
        return;
    }
    respond(task, *url, 200, mimeTypeForExtension(pathExtension(*assetPath)), *body);
}

void OrvaneSchemeHandler::stopURLSchemeTask(platform::SchemeTask&) {
    // Every task is finished inside the call that started it, so there is nothing left to stop.
}

} // namespace velmo
