// The encoder: same streams as the reference encoder, round trips over the vectors and over many
// generated inputs, and the buffer contract.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include "test_vectors.hpp"

namespace velmo::lzfse::test {
namespace {

// Encodes into a buffer of encodeBound() bytes and cuts it to the size written. It returns a
// value, so the fatal ASSERT macros cannot be used; a failure is recorded with ADD_FAILURE and an
// empty stream comes back.
Bytes encodeToVector(const Bytes& input) {
    Bytes stream(encodeBound(input.size()));
    const Result<std::size_t> size = encode(input, stream);
    if (!size) {
        ADD_FAILURE() << "encode failed: " << describe(size.error());
        return {};
    }
    stream.resize(*size);
    return stream;
}

// A failed ASSERT leaves only this helper, so callers that loop go on to their next input; `what`
// tells which input failed.
void expectRoundTrip(const Bytes& input, const std::string& what) {
    const Bytes stream = encodeToVector(input);
    EXPECT_LE(stream.size(), encodeBound(input.size())) << what;
    const Result<Bytes> back = decodeAll(stream);
    ASSERT_TRUE(back) << what << ": " << describe(back.error());
    EXPECT_TRUE(*back == input) << what;
}

// Streams written by the reference encoder (the others were put together by hand).
const char* const referenceEncoded[] = {
    "empty",    "floats-256k",     "html-json-200k", "js-300k",   "multiblock-1056k", "one-byte",  "repeat-1m",
    "sentence", "sentence-repeat", "seven-bytes",    "text-4095", "text-4096",        "text-4097",
};

// Compares byte for byte, so any change in how the encoder picks matches or blocks shows up here,
// even if the stream still decodes.
TEST(Encode, WritesTheReferenceEncodersStreams) {
    for (const char* name : referenceEncoded)
        EXPECT_TRUE(encodeToVector(readVector(name, ".bin")) == readVector(name, ".lzfse")) << name;
}

TEST(Encode, StoresIncompressibleInputRaw) {
    // The reference writes 747 bytes more than the input here; a raw block costs 12.
    const Bytes input = readVector("random-64k", ".bin");
    const Bytes stream = encodeToVector(input);
    // The 12 bytes are the raw block's 8-byte header, magic and size, plus the 4-byte end marker
    // "bvx$".
    EXPECT_EQ(stream.size(), input.size() + 12);
    EXPECT_EQ(std::string(stream.begin(), stream.begin() + 4), "bvx-");
}

TEST(Encode, NeverLargerThanTheVectorStreams) {
    for (const std::string& name : streamNames()) {
        if (name.starts_with("bad-") || name.starts_with("lenient-")) continue;
        const std::size_t ours = encodeToVector(readVector(name, ".bin")).size();
        // Allows 2 percent over the vector's stream: 1000 bytes may become 1020. Integer division
        // leaves streams under 50 bytes no margin, as 49 * 102 / 100 is 49.
        EXPECT_LE(ours, readVector(name, ".lzfse").size() * 102 / 100) << name;
    }
}

TEST(Encode, RoundTripsEveryVectorOriginal) {
    for (const std::string& name : streamNames()) {
        // The "lenient-" vectors stay in, since only their originals are used and the oddities of
        // their streams play no part.
        if (name.starts_with("bad-")) continue;
        expectRoundTrip(readVector(name, ".bin"), name);
    }
}

TEST(Encode, RoundTripsGeneratedInputs) {
    // Sizes around every switch of block type and across several LZFSE blocks; random bytes from
    // small and full alphabets, and text-like data with long repeats.
    const std::size_t sizes[] = {0,    1,    2,    7,    8,     9,     15,    16,    17,     100,    1000,
                                 4095, 4096, 4097, 8191, 40000, 65536, 65537, 99999, 262144, 1300000};
    const Bytes corpus = readVector("multiblock-1056k", ".bin");
    // Seeds count up from a fixed start, so each run makes the same inputs and a failure can be
    // repeated.
    std::uint32_t seed = 7;
    for (const std::size_t size : sizes) {
        for (const unsigned alphabet : {2u, 16u, 256u}) {
            expectRoundTrip(randomBytes(size, ++seed, alphabet),
                            "random size " + std::to_string(size) + " alphabet " + std::to_string(alphabet));
        }
        Bytes mixed;
        while (mixed.size() < size) {
            ++seed;
            // At least one byte long, so the loop always advances. Seed 14, for instance, adds 15
            // random bytes and then 14 from the corpus.
            const Bytes piece = randomBytes(1 + seed % 300, seed, 4);
            // Leaving out the last 3000 positions keeps the slice, at most 2999 bytes long, inside
            // the corpus.
            const std::size_t at = seed * 7919 % (corpus.size() - 3000);
            mixed.insert(mixed.end(), piece.begin(), piece.end());
            mixed.insert(mixed.end(), corpus.begin() + at, corpus.begin() + at + seed % 3000);
        }
        // The last round usually overshoots; this cuts the input to the exact size under test.
        mixed.resize(size);
        expectRoundTrip(mixed, "mixed size " + std::to_string(size));
    }
}

// `expected` was written into a roomier buffer, so this also checks that spare room does not alter
// the stream. The inputs include random-64k, which is stored raw.
TEST(Encode, FillsAnExactlySizedBufferAndReportsOneByteLess) {
    for (const char* name : {"sentence", "sentence-repeat", "js-300k", "random-64k"}) {
        const Bytes input = readVector(name, ".bin");
        const Bytes expected = encodeToVector(input);
        Bytes exact(expected.size());
        const Result<std::size_t> size = encode(input, exact);
        ASSERT_TRUE(size) << name << ": " << describe(size.error());
        EXPECT_TRUE(exact == expected) << name;
        Bytes shorter(expected.size() - 1);
        const Result<std::size_t> tooSmall = encode(input, shorter);
        ASSERT_FALSE(tooSmall) << name;
        EXPECT_EQ(tooSmall.error(), Error::destinationTooSmall) << name;
    }
}

TEST(Encode, RefusesInputBeyondTheLimit) {
    // Address space only: encode() must refuse before reading any of it.
    const std::size_t size = maxEncodeInput + 1;
    // PROT_NONE makes any read of the input crash the test, and MAP_NORESERVE avoids reserving
    // swap for so large a range.
    void* memory = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Bytes out(64);
    const Result<std::size_t> result = encode({static_cast<const std::uint8_t*>(memory), size}, out);
    // Unmapped before the assertions, because a failed ASSERT returns at once and would leave the
    // range mapped.
    munmap(memory, size);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), Error::inputTooLarge);
}

} // namespace
} // namespace velmo::lzfse::test
