#pragma once

#include <optional>
#include <string>

namespace velmo::updates::testing {

// A valid signature's shape: 64 zero bytes in base64. Only the fakes accept it.
inline const std::string zeroSignature = std::string(86, 'A') + "==";
inline const std::string zeroDigest = std::string(64, '0');

// The members of an update feed; a member set to none is left out of the JSON.
struct FeedFields {
    std::optional<std::string> version = "0.2.0";
    std::optional<std::string> releaseNotes = "Smoother water.";
    std::optional<std::string> packageUrl = "https://updates.example.org/velmo_0.2.0_amd64.deb";
    std::optional<std::string> sha256 = zeroDigest;
    std::optional<std::string> signature = zeroSignature;

    std::string json() const {
        std::string out = "{";
        const auto member = [&out](const char* name, const std::optional<std::string>& value) {
            if (!value) return;
            if (out.size() > 1) out += ",";
            out += '"';
            out += name;
            out += "\":\"";
            out += escaped(*value);
            out += '"';
        };
        member("version", version);
        member("releaseNotes", releaseNotes);
        member("packageURL", packageUrl);
        member("sha256", sha256);
        member("signature", signature);
        return out + "}";
    }

private:
    static std::string escaped(const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out;
    }
};

} // namespace velmo::updates::testing
