// velmo-lzfse: compress or decompress one LZFSE stream, file to file or through stdin/stdout.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmo/lzfse.hpp"

namespace {

constexpr const char* usage = "usage: velmo-lzfse -encode|-decode [-i IN] [-o OUT]\n"
                              "Reads IN (default: standard input) and writes OUT (default: standard output).\n";

enum class Mode { encode, decode };

struct Options {
    // The default never reaches main, because parseOptions returns options only after it has seen
    // a mode.
    Mode mode = Mode::encode;
    std::string input;  // empty: standard input
    std::string output; // empty: standard output
};

// The options, or nothing after printing what is wrong with them.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    bool haveMode = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-encode" || arg == "-decode") {
            // Even repeating the same mode is refused, so "-encode -encode" fails just as "-encode
            // -decode" does.
            if (haveMode) {
                std::fputs("velmo-lzfse: give -encode or -decode once\n", stderr);
                return std::nullopt;
            }
            options.mode = arg == "-encode" ? Mode::encode : Mode::decode;
            haveMode = true;
        } else if ((arg == "-i" || arg == "-o") && i + 1 < argc) {
            (arg == "-i" ? options.input : options.output) = argv[++i];
        } else {
            // An -i or -o at the very end lands here too, since it has no value to take: "-encode
            // -i" reports '-i' as unexpected.
            std::fprintf(stderr, "velmo-lzfse: unexpected argument '%s'\n", argv[i]);
            return std::nullopt;
        }
    }
    if (!haveMode) {
        std::fputs("velmo-lzfse: -encode or -decode is required\n", stderr);
        return std::nullopt;
    }
    return options;
}

std::string nameOf(const std::string& path, const char* standardName) { return path.empty() ? standardName : path; }

// Appends to `bytes` in chunks of 65536 bytes. On a read error it returns false with the chunks
// read so far still in `bytes`.
bool readAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* in = path.empty() ? stdin : std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    std::uint8_t chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at the end of the input and on an error, so only ferror tells them
    // apart. It must be asked before fclose ends the stream.
    const bool ok = std::ferror(in) == 0;
    if (in != stdin) std::fclose(in);
    return ok;
}

bool writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = path.empty() ? stdout : std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    // Empty content counts as written, because fwrite returns 0 and the size is 0.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Buffered bytes may reach the disk only here, so a full disk can show up in the flush or
    // close after fwrite succeeded. The step stands apart from `written` so that the file is
    // closed even after a short write.
    const bool closed = out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
    return written && closed;
}

} // namespace

// Reads the whole input and converts it before opening the output. A failed read or conversion
// therefore leaves an existing output file untouched, and IN and OUT may be the same file.
int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(usage, stderr);
        return 1;
    }
    const std::string inputName = nameOf(options->input, "standard input");
    std::vector<std::uint8_t> input;
    if (!readAll(options->input, input)) {
        std::fprintf(stderr, "velmo-lzfse: cannot read %s: %s\n", inputName.c_str(), std::strerror(errno));
        return 1;
    }
    const auto result = options->mode == Mode::encode ? velmo::lzfse::encodeAll(input) : velmo::lzfse::decodeAll(input);
    if (!result) {
        // A string_view need not end in a null byte, so the message is printed with its length
        // through %.*s.
        const std::string_view reason = velmo::lzfse::describe(result.error());
        std::fprintf(stderr, "velmo-lzfse: %s: %s%.*s\n", inputName.c_str(),
                     options->mode == Mode::decode ? "not a valid LZFSE stream: " : "cannot compress: ",
                     static_cast<int>(reason.size()), reason.data());
        return 1;
    }
    if (!writeAll(options->output, result.value())) {
        std::fprintf(stderr, "velmo-lzfse: cannot write %s: %s\n", nameOf(options->output, "standard output").c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
