// Decoding hand-altered and damaged streams: every check that the reference vectors do not reach,
// bounded memory for streams that declare more than they hold, and no crash on damaged input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "allocation_tracker.hpp"
#include "test_vectors.hpp"

namespace velmo::lzfse::test {
namespace {

constexpr std::size_t w0 = 8, w1 = 16, w2 = 24; // offsets of the packed words of a v2 header

// Sets a bit field of one packed word in the v2 header that starts at `block`.
void setField(Bytes& stream, std::size_t block, std::size_t word, unsigned first, unsigned width, std::uint64_t value) {
    std::uint64_t w;
    std::memcpy(&w, stream.data() + block + word, 8);
    const std::uint64_t mask = ((std::uint64_t{1} << width) - 1) << first;
    w = (w & ~mask) | ((value << first) & mask);
    std::memcpy(stream.data() + block + word, &w, 8);
}

void setRawBytes(Bytes& stream, std::size_t block, std::uint32_t rawBytes) {
    std::memcpy(stream.data() + block + 4, &rawBytes, 4);
}

// hand-v2-minimal: one bvx2 block whose tables give every state to one symbol, so each triple is
// (L=4, M=12, D=1) read from zero bits, after 4 literals 'Z'. Returns the block without bvx$.
Bytes minimalBlock() {
    Bytes stream = readVector("hand-v2-minimal", ".lzfse");
    stream.resize(stream.size() - 4);
    return stream;
}

void appendEndOfStream(Bytes& stream) {
    for (const char c : {'b', 'v', 'x', '$'}) stream.push_back(static_cast<std::uint8_t>(c));
}

Error decodeError(const Bytes& stream) {
    const Result<Bytes> out = decodeAll(stream);
    EXPECT_FALSE(out) << "decoded " << out->size() << " bytes";
    return out ? Error::outOfMemory : out.error();
}

TEST(LzfseBlockChecks, RejectsWhatTheReferenceLetsThrough) {
    struct Case {
        const char* what;
        void (*alter)(Bytes&);
        Error expected;
    };
    const Case cases[] = {
        {"literal run longer than the decoded literals", [](Bytes& s) { setField(s, 0, w0, 0, 20, 0); },
         Error::literalsExhausted},
        {"literal count not a multiple of 4", [](Bytes& s) { setField(s, 0, w0, 0, 20, 5); },
         Error::invalidBlockHeader},
        {"more output than declared", [](Bytes& s) { setRawBytes(s, 0, 15); }, Error::blockSizeMismatch},
        {"less output than declared", [](Bytes& s) { setRawBytes(s, 0, 17); }, Error::blockSizeMismatch},
        {"declared size no block can reach", [](Bytes& s) { setRawBytes(s, 0, 4 + 2359 + 1); },
         Error::invalidBlockHeader},
        {"d state of 256", [](Bytes& s) { setField(s, 0, w2, 52, 10, 256); }, Error::invalidBlockHeader},
        {"m state of 64", [](Bytes& s) { setField(s, 0, w2, 42, 10, 64); }, Error::invalidBlockHeader},
        {"header size below the fixed header", [](Bytes& s) { setField(s, 0, w2, 0, 32, 31); },
         Error::invalidBlockHeader},
        {"L/M/D payload shorter than the reference's start-up load",
         [](Bytes& s) {
             s.resize(s.size() - 2);
             setField(s, 0, w1, 40, 20, 6);
         },
         Error::invalidBitStream},
        {"used tables that hand out no state (no table bytes)",
         [](Bytes& s) {
             s.erase(s.begin() + 32, s.begin() + 128);
             setField(s, 0, w2, 0, 32, 32);
         },
         Error::invalidFrequencyTable},
    };
    for (const Case& c : cases) {
        Bytes stream = minimalBlock();
        c.alter(stream);
        appendEndOfStream(stream);
        EXPECT_EQ(decodeError(stream), c.expected) << c.what;
    }
}

TEST(LzfseBlockChecks, EmptyBlockWithoutTablesDecodesToNothing) {
    Bytes stream = minimalBlock();
    stream.erase(stream.begin() + 32, stream.begin() + 128);
    setField(stream, 0, w2, 0, 32, 32);
    setField(stream, 0, w0, 0, 20, 0);
    setField(stream, 0, w0, 40, 20, 0);
    setRawBytes(stream, 0, 0);
    appendEndOfStream(stream);
    const Result<Bytes> out = decodeAll(stream);
    ASSERT_TRUE(out) << describe(out.error());
    EXPECT_TRUE(out->empty());
}

TEST(LzfseBlockChecks, ReadingBeforeTheStartOfTheLiteralPayloadIsRejected) {
    // Drop the first (last-read) byte of text-4096's literal payload: the literals then need 8 bits
    // more than the payload holds.
    Bytes stream = readVector("text-4096", ".lzfse");
    std::uint64_t word0, word2;
    std::memcpy(&word0, stream.data() + w0, 8);
    std::memcpy(&word2, stream.data() + w2, 8);
    const std::size_t headerBytes = word2 & 0xffffffff;
    setField(stream, 0, w0, 20, 20, ((word0 >> 20) & 0xfffff) - 1);
    stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(headerBytes));
    EXPECT_EQ(decodeError(stream), Error::invalidBitStream);
}

// One block of 10000 zero-bit triples (160000 bytes from 140 stream bytes) that declares `rawBytes`.
Bytes denseBlock(std::uint32_t rawBytes) {
    Bytes block = minimalBlock();
    setField(block, 0, w0, 0, 20, 40000);
    setField(block, 0, w0, 40, 20, 10000);
    setRawBytes(block, 0, rawBytes);
    return block;
}

TEST(DecodeAllMemory, DenseBlocksDecodeInFull) {
    Bytes stream = denseBlock(160000);
    const Bytes block = stream;
    stream.insert(stream.end(), block.begin(), block.end());
    appendEndOfStream(stream);
    const Result<Bytes> out = decodeAll(stream);
    ASSERT_TRUE(out) << describe(out.error());
    EXPECT_EQ(*out, Bytes(320000, 'Z'));
}

TEST(DecodeAllMemory, GrowsNoFurtherThanTheBlocksThatDecode) {
    // 20 blocks that each claim the most a block can produce (23.6 MB) but make 160000 bytes: the
    // first block fails, and the buffer never holds more than that one block's claim.
    constexpr std::uint32_t claim = 40000 + 10000 * 2359;
    Bytes stream;
    const Bytes block = denseBlock(claim);
    for (int i = 0; i < 20; ++i) stream.insert(stream.end(), block.begin(), block.end());
    appendEndOfStream(stream);
    const LargestAllocation largest;
    EXPECT_EQ(decodeError(stream), Error::blockSizeMismatch);
    EXPECT_LE(largest.bytes(), claim + 64);
}

TEST(DecodeAllMemory, LimitIsCheckedBeforeDecoding) {
    Bytes stream = denseBlock(160000);
    appendEndOfStream(stream);
    const LargestAllocation largest;
    const Result<Bytes> out = decodeAll(stream, 159999);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), Error::outputLimitExceeded);
    EXPECT_LT(largest.bytes(), 100000u);
    EXPECT_TRUE(decodeAll(stream, 160000));
}

TEST(DecodedSize, IsTheSumOfTheBlocksClaimsReadWithoutDecoding) {
    // 7000 dense blocks: a 1 GiB claim from under a megabyte of stream, sized without allocating.
    Bytes stream;
    const Bytes block = denseBlock(160000);
    for (int i = 0; i < 7000; ++i) stream.insert(stream.end(), block.begin(), block.end());
    appendEndOfStream(stream);
    const LargestAllocation largest;
    const Result<std::size_t> declared = decodedSize(stream);
    ASSERT_TRUE(declared) << describe(declared.error());
    EXPECT_EQ(*declared, 7000u * 160000u);
    EXPECT_EQ(largest.bytes(), 0u);
    EXPECT_EQ(decodeAll(stream, *declared - 1).error(), Error::outputLimitExceeded);
}

TEST(DecodedSize, ABlockClaimingMoreThanItCanMakeHasNoSize) {
    Bytes stream = {'b', 'v', 'x', 'n', 0xff, 0xff, 0xff, 0xff, 8, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    appendEndOfStream(stream);
    EXPECT_EQ(decodedSize(stream).error(), Error::invalidBlockHeader);
    Bytes minimal = minimalBlock();
    setRawBytes(minimal, 0, 4 + 2359 + 1);
    appendEndOfStream(minimal);
    EXPECT_EQ(decodedSize(minimal).error(), Error::invalidBlockHeader);
}

TEST(DecodeAllMemory, LzvnBlockCannotClaimMoreThanItsOpcodesMake) {
    // 8 payload bytes (just the end-of-stream opcode) cannot make 4 GiB.
    Bytes stream = {'b', 'v', 'x', 'n', 0xff, 0xff, 0xff, 0xff, 8, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    appendEndOfStream(stream);
    const LargestAllocation largest;
    EXPECT_EQ(decodeError(stream), Error::invalidBlockHeader);
    EXPECT_LT(largest.bytes(), 100000u);
}

TEST(DecodeBuffer, TooSmallIsReportedBeforeWriting) {
    const Bytes stream = readVector("js-300k", ".lzfse");
    Bytes out(1000, 0xAB);
    const Result<std::size_t> size = decode(stream, out);
    ASSERT_FALSE(size);
    EXPECT_EQ(size.error(), Error::destinationTooSmall);
    EXPECT_EQ(out, Bytes(1000, 0xAB));
    EXPECT_EQ(decode(stream, std::span<std::uint8_t>{}).error(), Error::destinationTooSmall);
}

TEST(DecodeBuffer, CorruptStreamIsNotReportedAsTooSmall) {
    // A framing error wins over the size check, so a caller that grows its buffer on
    // destinationTooSmall cannot be sent round forever.
    Bytes stream = readVector("text-4096", ".lzfse");
    stream.resize(stream.size() - 4);
    Bytes out(10);
    EXPECT_EQ(decode(stream, out).error(), Error::truncated);
}

TEST(DamagedStreams, NeverCrashAndNeverOverrunTheBuffer) {
    // Flip bytes all over real streams; whatever comes back must fit the buffer it was given.
    std::uint32_t seed = 1;
    for (const char* name : {"text-4096", "text-4095", "js-300k", "hand-lzvn-allops", "hand-concat3"}) {
        const Bytes original = readVector(name, ".lzfse");
        const std::size_t expected = readVector(name, ".bin").size();
        for (int round = 0; round < 300; ++round, ++seed) {
            Bytes stream = original;
            const Bytes noise = randomBytes(8, seed);
            for (int i = 0; i < 4; ++i) {
                const std::size_t at = (std::size_t{noise[2 * i]} << 8 | noise[2 * i + 1]) * 7919 % stream.size();
                stream[at] ^= static_cast<std::uint8_t>(noise[2 * i] | 1);
            }
            Bytes out(expected + 8);
            const Result<std::size_t> size = decode(stream, out);
            const Result<Bytes> all = decodeAll(stream, 1 << 26);
            if (size) {
                ASSERT_LE(*size, out.size());
                ASSERT_TRUE(all) << name << " round " << round;
                EXPECT_TRUE(std::equal(all->begin(), all->end(), out.begin(), out.begin() + *size));
            } else if (size.error() != Error::destinationTooSmall) {
                ASSERT_FALSE(all);
                EXPECT_EQ(all.error(), size.error()) << name << " round " << round;
            }
        }
    }
}

} // namespace
} // namespace velmo::lzfse::test
