#pragma once

// What the scheme handler's tests share: packs written as the packer writes them, and a task that
// records how it was answered.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/scheme.hpp"
#include "velmo/lzfse.hpp"

namespace velmo::test {

// The stored form of a scene file, as the packer writes it.
inline platform::Bytes packedForm(std::string_view content) {
    const auto bytes = velmo::platform::bytesOf(content);
    return velmo::lzfse::encodeAll(bytes).value();
}

inline void writeFile(const std::filesystem::path& path, const platform::Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class RecordingTask final : public platform::SchemeTask {
public:
    explicit RecordingTask(std::optional<platform::Url> url) : url_(std::move(url)) {}
    explicit RecordingTask(std::string_view url) : url_(platform::Url::parse(url)) {}

    const std::optional<platform::Url>& requestUrl() const override { return url_; }
    void respond(platform::HttpResponse r, platform::Bytes data) override {
        calls.push_back("respond"), response = std::move(r), body = std::move(data);
    }
    void didFailWithError(const platform::Error& e) override { calls.push_back("fail"), error = e; }

    int status() const { return response ? response->statusCode() : 0; }
    std::string header(const std::string& name) const { return response->headerFields().at(name); }
    std::string text() const { return std::string(platform::textOf(body)); }

    std::vector<std::string> calls;
    std::optional<platform::HttpResponse> response;
    platform::Bytes body;
    std::optional<platform::Error> error;

private:
    std::optional<platform::Url> url_;
};

} // namespace velmo::test
