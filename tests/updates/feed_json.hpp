#pragma once

#include <optional>
#include <string>

namespace velmo::updates::testing {

// A valid signature's shape: 64 zero bytes in base64. Only the fakes accept it.
inline const std::string zeroSignature = std::string(86, 'A') + "==";
inline const std::string zeroDigest = std::string(64, '0');

// The lines of a release manifest.
struct ManifestFields {
    std::string version = "0.2.0";
    std::string type = "deb";
    std::string size = "19";
    std::string sha256 = zeroDigest;

    std::string text() const {
        return "velmo update 1\nversion=" + version + "\ntype=" + type + "\nsize=" + size + "\nsha256=" + sha256 + "\n";
    }
};

// The members of an update feed; a member set to none is left out of the JSON.
struct FeedFields {
    ManifestFields release;
    // The manifest as it goes into the feed; none for the one made from `release`.
    std::optional<std::string> manifest;
    bool withManifest = true;
    std::optional<std::string> signature = zeroSignature;
    std::optional<std::string> releaseNotes = "Smoother water.";
    std::optional<std::string> packageUrl = "https://updates.example.org/velmo_0.2.0_amd64.deb";
    // Members a feed may carry beyond the four it is read from, as raw JSON ("\"version\":\"9.0\"").
    std::string extraMembers;

    std::string manifestText() const { return manifest.value_or(release.text()); }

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
        if (withManifest) member("manifest", manifestText());
        member("signature", signature);
        member("releaseNotes", releaseNotes);
        member("packageURL", packageUrl);
        if (!extraMembers.empty()) out += (out.size() > 1 ? "," : "") + extraMembers;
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
