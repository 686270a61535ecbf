#include "assets/orvane_scheme_handler.hpp"

#include "assets/asset_path.hpp"
#include "assets/file_reader.hpp"
#include "assets/mime_types.hpp"
#include "assets/pack_name.hpp"
#include "velmo/lzfse/decode.hpp"

#include <new>

namespace velmo {
namespace {

constexpr std::string_view notFoundBody = "Not found";

// The largest pack that can unpack within the limit: a stream stores its bytes at worst raw, with a
// few header bytes per block.
constexpr std::size_t maxPackSize = OrvaneSchemeHandler::maxUnpackedSize + (OrvaneSchemeHandler::maxUnpackedSize >> 6);

void respond(platform::SchemeTask& task, const platform::Url& url, int status, std::string_view contentType,
             platform::Bytes body) {
    platform::HeaderFields headers{
        {"Content-Type", std::string(contentType)},
        {"Content-Length", std::to_string(body.size())},
        {"Cache-Control", "no-cache"},
        {"Access-Control-Allow-Origin", "*"},
    };
    auto response = platform::HttpResponse::make(url, status, "HTTP/1.1", std::move(headers));
    if (!response) {
        task.didFailWithError(platform::makeUrlError(platform::UrlError::cannotParseResponse));
        return;
    }
    task.respond(std::move(*response), std::move(body));
}

// A buffer of `size` bytes; none when there is no memory for it.
std::optional<platform::Bytes> outputBuffer(std::size_t size) {
    try {
        return platform::Bytes(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

OrvaneSchemeHandler::OrvaneSchemeHandler(const platform::Bundle& bundle) {
    if (const auto resources = bundle.resourcePath())
        root_ = std::filesystem::path(standardizedPath((std::filesystem::absolute(*resources) / "orvanes").string()));
}

std::optional<std::filesystem::path> OrvaneSchemeHandler::packed(const std::filesystem::path& folder,
                                                                 std::string_view assetPath) {
    auto name = packFileName(assetPath);
    if (!name) return std::nullopt;
    return folder / *name;
}

std::optional<platform::Bytes> OrvaneSchemeHandler::readPacked(const std::filesystem::path& packFile) {
    // Pack files are small: one read into a buffer kept for the next request costs a third of mapping
    // them (map, a fault per page, unmap), so reading is the cheaper way to get them in one piece.
    thread_local FileReader reader;
    const auto packed = reader.read(packFile, maxPackSize);
    if (!packed) return std::nullopt;
    // The output is allocated once, at the size the stream declares, and never grows.
    const auto size = lzfse::decodedSize(*packed);
    if (!size || *size > maxUnpackedSize) return std::nullopt;
    auto unpacked = outputBuffer(*size);
    if (!unpacked || !lzfse::decode(*packed, *unpacked)) return std::nullopt;
    return unpacked;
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
    const auto packFile = packed(*root_, *assetPath);
    auto body = packFile ? readPacked(*packFile) : std::nullopt;
    if (!body) {
        respond(task, *url, 404, "text/plain", platform::bytesOf(notFoundBody));
        return;
    }
    respond(task, *url, 200, mimeTypeForExtension(pathExtension(*assetPath)), std::move(*body));
}

void OrvaneSchemeHandler::stopURLSchemeTask(platform::SchemeTask&) {
    // Every task is finished inside the call that started it, so there is nothing left to stop.
}

} // namespace velmo
