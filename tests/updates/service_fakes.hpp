/*
 * Stands in for the update services with objects that answer from public fields and record what
 * they were asked. A test sets the results first, runs the code under test, and then reads the
 * recorded calls. The fetcher is the only one that can hold an answer back, which lets a test look
 * at the state while a request is under way.
 */
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "updates/services.hpp"

namespace velmo::updates::testing {

// Answers at once with the result set for an address; addresses without one wait until the test
// calls answer().
class ScriptedFetcher final : public HttpFetcher {
public:
    // With a result set, the completion runs before fetch() returns, so the caller must cope with
    // being called back at once. The request is recorded first, which keeps the order right if the
    // completion fetches again.
    void fetch(const std::string& url, const FetchLimits& limits,
               std::function<void(FetchResult)> completion) override {
        requests.push_back({url, limits});
        const auto found = results.find(url);
        if (found != results.end()) return completion(found->second);
        waiting.push_back(std::move(completion));
    }

    // Answers the request that has waited longest; there must be one. It leaves the queue before
    // its completion runs, so a fetch made from inside that completion queues up cleanly.
    void answer(const FetchResult& result) {
        auto completion = std::move(waiting.front());
        waiting.pop_front();
        completion(result);
    }

    struct Request {
        std::string url;
        FetchLimits limits;
    };
    std::map<std::string, FetchResult> results;
    std::vector<Request> requests;
    std::deque<std::function<void(FetchResult)>> waiting;
};

class ScriptedVerifier final : public UpdateVerifier {
public:
    // Ignores the signature and returns the preset verdict, so tests check the message and key
    // that were passed in.
    bool isSignedBy(std::string_view message, const platform::Bytes&, const platform::Bytes& publicKey) const override {
        signedMessages.emplace_back(message);
        keys.push_back(publicKey);
        return signatureValid;
    }
    platform::Bytes sha256Of(const platform::Bytes& data) const override {
        digested.push_back(data);
        return digest;
    }
    bool signatureValid = true;
    platform::Bytes digest = platform::Bytes(32, 0);
    // Mutable because the verifier's methods are const and still have to record their calls.
    mutable std::vector<std::string> signedMessages;
    mutable std::vector<platform::Bytes> keys;
    mutable std::vector<platform::Bytes> digested;
};

class MemoryStore final : public PackageStore {
public:
    // The path returned is only a name; no file is created. When full, the save fails and leaves
    // earlier contents as they were.
    std::optional<std::filesystem::path> save(std::string_view fileName, const platform::Bytes& contents) override {
        if (full) return std::nullopt;
        files[std::string(fileName)] = contents;
        return std::filesystem::path("/cache") / fileName;
    }
    // Recorded even if no such file was stored, so a test can see clean-up that had nothing to
    // delete.
    void remove(std::string_view fileName) override {
        removed.emplace_back(fileName);
        files.erase(std::string(fileName));
    }
    bool full = false;
    std::map<std::string, platform::Bytes> files;
    std::vector<std::string> removed;
};

class RecordingOpener final : public PackageOpener {
public:
    bool open(const std::filesystem::path& package) override {
        opened.push_back(package);
        return opens;
    }
    bool opens = true;
    std::vector<std::filesystem::path> opened;
};

} // namespace velmo::updates::testing
