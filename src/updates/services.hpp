#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.hpp"

namespace velmo::updates {

enum class FetchFailure {
    refusedAddress, // the address, or one it redirected to, is not allowed
    unreachable,    // no network, unknown host, connection refused or dropped
    insecure,       // the TLS certificate or handshake failed
    timedOut,
    httpStatus, // the server answered with a status other than 200
    tooLarge,   // the body went past the size limit
};

struct FetchLimits {
    double timeoutSeconds = 30;
    std::size_t maxBytes = 0;
};

struct FetchResult {
    std::optional<FetchFailure> failure;
    int httpStatus = 0;
    platform::Bytes body;
    std::string detail; // the transport's own words, for the log
};

// An address as the platform's URL parser reads it: the parser its fetcher sends requests with, so
// that what the address rule judges is what is fetched.
struct ParsedAddress {
    std::string scheme;            // lower case
    std::string host;              // as written, IPv6 without brackets; empty when there is none
    int port = 0;                  // the one written, else the scheme's own
    bool hasUserInfo = false;      // anything before an "@" in the authority, even nothing
    bool hostIsLoopbackIp = false; // an IPv4 or IPv6 address of the loopback range, not a name
};

class AddressParser {
public:
    virtual ~AddressParser() = default;
    // None when the text is not an absolute URL.
    virtual std::optional<ParsedAddress> parse(std::string_view url) const = 0;
};

// The members of a JSON object whose values are strings; the others are left out.
struct JsonTextMembers {
    std::optional<std::map<std::string, std::string>> members; // none when the text is not a JSON object
    std::string problem;                                       // why not, for the log
};

class JsonReader {
public:
    virtual ~JsonReader() = default;
    virtual JsonTextMembers readObject(std::string_view json) const = 0;
};

// Reads a resource over HTTP(S) without blocking. The completion runs exactly once on the main
// loop, possibly before fetch returns; it does not run after the fetcher is destroyed.
class HttpFetcher {
public:
    virtual ~HttpFetcher() = default;
    virtual void fetch(const std::string& url, const FetchLimits& limits,
                       std::function<void(FetchResult)> completion) = 0;
};

// The cryptography the update checks rest on: Ed25519 signatures under the public key the
// application ships with, and SHA-256 digests.
class UpdateVerifier {
public:
    virtual ~UpdateVerifier() = default;
    virtual bool isSignedBy(std::string_view message, const platform::Bytes& signature,
                            const platform::Bytes& publicKey) const = 0;
    virtual platform::Bytes sha256Of(const platform::Bytes& data) const = 0;
};

// The folder that keeps downloaded packages. Names are plain file names, never paths.
class PackageStore {
public:
    virtual ~PackageStore() = default;
    // Writes the file completely or not at all; none when it could not be written. Only the newest
    // package is worth keeping: once it is written, packages saved before are removed.
    virtual std::optional<std::filesystem::path> save(std::string_view fileName, const platform::Bytes& contents) = 0;
    virtual void remove(std::string_view fileName) = 0;
};

// Hands a stored package to the system's installer. Opening only: the package is never run.
class PackageOpener {
public:
    virtual ~PackageOpener() = default;
    virtual bool open(const std::filesystem::path& package) = 0;
};

} // namespace velmo::updates
