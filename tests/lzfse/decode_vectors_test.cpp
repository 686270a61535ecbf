// Every reference vector: good streams decode to their originals, bad streams fail with the right
// error, and the dubious streams the reference accepts get the behaviour docs/lzfse.md gives them.

#include <gtest/gtest.h>

#include <map>

#include "test_vectors.hpp"

namespace velmo::lzfse::test {
namespace {

// Good is whatever carries neither prefix, so a new vector without one joins the GoodVector tests
// by itself.
bool isGoodVector(const std::string& name) { return !name.starts_with("bad-") && !name.starts_with("lenient-"); }

// The parameter is a vector's name without extension: ".lzfse" gives the stream and ".bin" the
// bytes it must decode to.
class GoodVector : public ::testing::TestWithParam<std::string> {};

// Follows the path of a caller that sizes first: decodedSize(), a buffer of just that size, then
// decode(). The size is asserted before the buffer is made, so a wrong one ends the test there.
TEST_P(GoodVector, DecodesToOriginalIntoABufferOfItsDecodedSize) {
    const Bytes stream = readVector(GetParam(), ".lzfse");
    const Bytes original = readVector(GetParam(), ".bin");
    const Result<std::size_t> declared = decodedSize(stream);
    ASSERT_TRUE(declared) << describe(declared.error());
    ASSERT_EQ(*declared, original.size());
    Bytes out(*declared);
    const Result<std::size_t> size = decode(stream, out);
    ASSERT_TRUE(size) << describe(size.error());
    EXPECT_EQ(*size, original.size());
    EXPECT_TRUE(out == original);
}

// The same streams through decodeAll(), where the decoder makes the output buffer itself and the
// caller passes no size.
TEST_P(GoodVector, DecodeAllGivesOriginal) {
    const Result<Bytes> out = decodeAll(readVector(GetParam(), ".lzfse"));
    ASSERT_TRUE(out) << describe(out.error());
    EXPECT_TRUE(*out == readVector(GetParam(), ".bin"));
}

TEST_P(GoodVector, OneByteTooSmallBufferIsReported) {
    const Bytes original = readVector(GetParam(), ".bin");
    // For an empty original, size() - 1 would wrap round to the largest size_t and the buffer
    // could not be made. GTEST_SKIP also leaves the test.
    if (original.empty()) GTEST_SKIP() << "no smaller buffer exists";
    Bytes out(original.size() - 1);
    const Result<std::size_t> size = decode(readVector(GetParam(), ".lzfse"), out);
    ASSERT_FALSE(size);
    EXPECT_EQ(size.error(), Error::destinationTooSmall);
}

std::vector<std::string> goodVectorNames() {
    std::vector<std::string> names;
    for (const std::string& name : streamNames())
        if (isGoodVector(name)) names.push_back(name);
    return names;
}

// googletest accepts only letters, digits and underscores in a parameter name, so "text-4096"
// becomes "text_4096". Names must stay distinct after this: "a-b" and "a_b" would clash.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    // Taken by reference, as the characters are replaced in place. The cast below matters because
    // isalnum() is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Runs each GoodVector test once per name, for example
// Reference/GoodVector.DecodeAllGivesOriginal/text_4096.
INSTANTIATE_TEST_SUITE_P(Reference, GoodVector, ::testing::ValuesIn(goodVectorNames()), testName);

// Why each bad stream is wrong, as the error that must come back.
const std::map<std::string, Error> badVectorErrors{
    {"bad-empty", Error::truncated},
    {"bad-eos-magic", Error::unknownBlockType},
    {"bad-lzvn-distance", Error::invalidMatchDistance},
    {"bad-lzvn-distance-zero", Error::invalidMatchDistance},
    {"bad-lzvn-no-eos", Error::blockSizeMismatch},
    {"bad-lzvn-payload-long", Error::blockSizeMismatch},
    {"bad-lzvn-rawsize-long", Error::blockSizeMismatch},
    {"bad-lzvn-rawsize-short", Error::blockSizeMismatch},
    {"bad-lzvn-udef", Error::invalidLzvnOpcode},
    {"bad-magic", Error::unknownBlockType},
    {"bad-no-eos", Error::truncated},
    {"bad-raw-size", Error::truncated},
    {"bad-trunc-lzvn-header", Error::truncated},
    {"bad-trunc-lzvn-payload", Error::truncated},
    {"bad-trunc-magic", Error::truncated},
    {"bad-trunc-raw", Error::truncated},
    {"bad-trunc-v2-fixed", Error::truncated},
    {"bad-trunc-v2-freq", Error::truncated},
    {"bad-trunc-v2-payload", Error::truncated},
    {"bad-v2-distance", Error::invalidMatchDistance},
    {"bad-v2-freq-sum", Error::invalidFrequencyTable},
    {"bad-v2-header-size", Error::invalidFrequencyTable},
    {"bad-v2-literal-bits", Error::invalidBitStream},
    {"bad-v2-lstate", Error::invalidBlockHeader},
    {"bad-v2-nliterals", Error::invalidBlockHeader},
    {"bad-v2-nmatches", Error::invalidBlockHeader},
    {"bad-v2-repeat-first", Error::invalidMatchDistance},
};

// One test per "bad-" stream, with the expected error looked up by name in badVectorErrors.
class BadVector : public ::testing::TestWithParam<std::string> {};

TEST_P(BadVector, IsRejectedWithItsError) {
    const auto expected = badVectorErrors.find(GetParam());
    // Stops here for a stream the table does not list, before `expected` is dereferenced below.
    ASSERT_NE(expected, badVectorErrors.end()) << "no expected error listed for " << GetParam();
    const Bytes stream = readVector(GetParam(), ".lzfse");
    // A generous buffer: the reference reports some of these as success when sized to the output.
    Bytes out(1 << 20);
    const Result<std::size_t> size = decode(stream, out);
    ASSERT_FALSE(size);
    EXPECT_EQ(size.error(), expected->second) << describe(size.error());
    // decodeAll() has to give the same error as decode() into a fixed buffer, so callers can
    // switch between the two without handling new cases.
    const Result<Bytes> all = decodeAll(stream);
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error(), expected->second);
    // Only the framing is read for the size: a stream whose blocks frame well has one, and a stream
    // that frames badly fails with the error decoding it gives.
    const Result<std::size_t> declared = decodedSize(stream);
    // A size is no failure here, as the damage may lie inside a block.
    // FramingErrorsAreFoundByTheSizeAlone names streams that must not get one.
    if (!declared) {
        EXPECT_EQ(declared.error(), expected->second);
    }
}

// As a plain TEST this runs as BadVector.FramingErrorsAreFoundByTheSizeAlone, without the
// "Reference/" prefix of the parameterised tests, so a filter for one does not select the other.
TEST(BadVector, FramingErrorsAreFoundByTheSizeAlone) {
    for (const char* name :
         {"bad-empty", "bad-magic", "bad-no-eos", "bad-raw-size", "bad-trunc-lzvn-payload", "bad-trunc-v2-payload"}) {
        const Result<std::size_t> declared = decodedSize(readVector(name, ".lzfse"));
        // Needed before error() is read. A failure ends the whole test, leaving the later names
        // unchecked.
        ASSERT_FALSE(declared) << name;
        EXPECT_EQ(declared.error(), badVectorErrors.at(name)) << name;
    }
    // The frequency tables are read by decoding, not by the size.
    const Bytes badTables = readVector("bad-v2-freq-sum", ".lzfse");
    // The pair shows the split: the same stream has a size, yet decoding it fails on its tables.
    EXPECT_TRUE(decodedSize(badTables));
    Bytes out(1 << 20);
    EXPECT_EQ(decode(badTables, out).error(), Error::invalidFrequencyTable);
}

// The names come from the streams present, so adding a "bad-" stream without a table entry makes
// its test fail.
INSTANTIATE_TEST_SUITE_P(Reference, BadVector, ::testing::ValuesIn(streamNames("bad-")), testName);

// The extra bytes must neither cause an error nor add output: the result has to equal the ".bin"
// exactly.
TEST(LenientVector, TrailingBytesAfterEndOfStreamAreIgnored) {
    const Result<Bytes> out = decodeAll(readVector("lenient-trailing-garbage", ".lzfse"));
    ASSERT_TRUE(out) << describe(out.error());
    EXPECT_TRUE(*out == readVector("lenient-trailing-garbage", ".bin"));
}

TEST(LenientVector, LzvnEndOfStreamFillerIsNotChecked) {
    const Result<Bytes> out = decodeAll(readVector("lenient-lzvn-eos-tail", ".lzfse"));
    ASSERT_TRUE(out) << describe(out.error());
    EXPECT_TRUE(*out == readVector("lenient-lzvn-eos-tail", ".bin"));
}

// The one lenient vector that must fail: a block has to produce exactly the size it declares, even
// though the reference lets this stream through.
TEST(LenientVector, WrongLzfseBlockSizeIsRejected) {
    const Result<Bytes> out = decodeAll(readVector("lenient-v2-rawsize", ".lzfse"));
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), Error::blockSizeMismatch);
}

// Lenient vectors belong to neither parameterised suite, so a new one would go unnoticed. This
// exact list, order included, fails until the vector is added here, as a reminder to write its
// test.
TEST(LenientVector, EveryLenientVectorHasATest) {
    EXPECT_EQ(streamNames("lenient-"),
              (std::vector<std::string>{"lenient-lzvn-eos-tail", "lenient-trailing-garbage", "lenient-v2-rawsize"}));
}

} // namespace
} // namespace velmo::lzfse::test
