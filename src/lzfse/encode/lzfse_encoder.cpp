#include "encode/lzfse_encoder.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "common/bytes.hpp"
#include "common/status.hpp"
#include "encode/lzfse_block_writer.hpp"

namespace velmo::lzfse {

namespace {

constexpr unsigned hashBits = 14;
constexpr std::size_t hashWidth = 4;
constexpr std::int32_t noPosition = -4 * static_cast<std::int32_t>(format::maxDValue);
constexpr std::uint32_t goodMatchLength = 40; // emitted without waiting for a better one
constexpr std::uint32_t maxMatchLength = 100 * format::maxMValue;
constexpr std::int32_t literalBacklog = 8 * format::maxLValue; // literals held back before some go out
constexpr std::int32_t literalChunk = 4 * format::maxLValue;   // how many go out then
constexpr std::uint32_t blockTripleReserve = 8;
constexpr std::uint32_t blockLiteralReserve = 16;

// The most recent positions whose 4 bytes hash alike, newest first, with those 4 bytes.
struct HistoryLine {
    std::array<std::int32_t, hashWidth> pos;
    std::array<std::uint32_t, hashWidth> value;
};

constexpr HistoryLine emptyLine{{noPosition, noPosition, noPosition, noPosition}, {0, 0, 0, 0}};

std::uint32_t hashOf(std::uint32_t x) noexcept { return (x * 2654435761u) >> (32 - hashBits); }

struct Match {
    std::int32_t pos = 0;     // first byte covered
    std::int32_t ref = 0;     // where the copy comes from
    std::uint32_t length = 0; // 0: no match
};

class Encoder {
public:
    Encoder(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst)
        : src_(src.data()), size_(static_cast<std::int32_t>(src.size())), dst_(dst),
          history_(std::size_t{1} << hashBits, emptyLine), block_(std::make_unique<BlockContent>()),
          scratch_(maxLzfseBlockBytes) {}

    Result<std::size_t> run() {
        for (std::int32_t pos = 0; pos + 8 < size_; ++pos) {
            const std::uint32_t x = load32(src_ + pos);
            HistoryLine& line = history_[hashOf(x)];
            // The table is far bigger than the first-level cache; ask for the next line early.
            __builtin_prefetch(&history_[hashOf(load32(src_ + pos + 1))]);
            if (pos >= literalStart_)
                if (const Status status = consider(pos, x, line)) return *status;
            for (std::size_t k = hashWidth - 1; k > 0; --k) {
                line.pos[k] = line.pos[k - 1];
                line.value[k] = line.value[k - 1];
            }
            line.pos[0] = pos;
            line.value[0] = x;
        }
        return finish();
    }

private:
    Status consider(std::int32_t pos, std::uint32_t x, const HistoryLine& line) {
        Match match = longestCandidate(pos, x, line);
        if (match.length == 0) {
            if (pos - literalStart_ <= literalBacklog) return success;
            if (pending_.length == 0) return emit(literalsUpTo(literalStart_ + literalChunk));
            const Match pending = pending_;
            pending_ = {};
            return emit(pending);
        }
        match.length = std::min(match.length, maxMatchLength);
        while (match.pos > literalStart_ && match.ref > 0 && src_[match.pos - 1] == src_[match.ref - 1]) {
            --match.pos;
            --match.ref;
            ++match.length;
        }
        // A long match goes out at once; a short one waits to see whether the next one overlaps it.
        if (match.length >= goodMatchLength) {
            pending_ = {};
            return emit(match);
        }
        if (pending_.length == 0) {
            pending_ = match;
            return success;
        }
        const Match pending = pending_;
        if (pending.pos + static_cast<std::int32_t>(pending.length) <= match.pos) {
            pending_ = match;
            return emit(pending);
        }
        pending_ = {};
        return emit(match.length > pending.length ? match : pending);
    }

    // The longest earlier occurrence of the 4 bytes at pos within reach; ties go to the newest.
    Match longestCandidate(std::int32_t pos, std::uint32_t x, const HistoryLine& line) const {
        Match best;
        const std::uint32_t limit = static_cast<std::uint32_t>(size_ - pos - 8);
        for (std::size_t k = 0; k < hashWidth; ++k) {
            if (line.value[k] != x || std::int64_t{pos} - line.pos[k] > format::maxDValue) continue;
            const std::int32_t ref = line.pos[k];
            std::uint32_t length = 4;
            while (length < limit) {
                const std::uint64_t diff = load64(src_ + pos + length) ^ load64(src_ + ref + length);
                if (diff != 0) {
                    length += static_cast<std::uint32_t>(std::countr_zero(diff)) >> 3;
                    break;
                }
                length += 8;
            }
            if (length > best.length) best = {pos, ref, length};
        }
        return best;
    }

    // A match of length 0 at distance 1: emitting it sends out the literals before `end`.
    Match literalsUpTo(std::int32_t end) const { return {end, end - 1, 0}; }

    // Adds the triples of a match (and the literals before it), flushing the block first when they
    // do not all fit: a match never straddles two blocks.
    Status emit(const Match& match) {
        const std::uint32_t literalCount = block_->literalCount;
        const std::uint32_t matchCount = block_->matchCount;
        const std::int32_t literalStart = literalStart_;
        if (pushMatch(match)) return success;
        block_->literalCount = literalCount;
        block_->matchCount = matchCount;
        literalStart_ = literalStart;
        if (const Status flushed = flushBlock()) return flushed;
        pushMatch(match); // always fits an empty block
        return success;
    }

    bool pushMatch(const Match& match) {
        auto l = static_cast<std::uint32_t>(match.pos - literalStart_);
        std::uint32_t m = match.length;
        const auto d = static_cast<std::uint32_t>(match.pos - match.ref);
        for (; l > format::maxLValue; l -= format::maxLValue)
            if (!pushTriple(format::maxLValue, 0, 1)) return false;
        for (; m > format::maxMValue; m -= format::maxMValue, l = 0)
            if (!pushTriple(l, format::maxMValue, d)) return false;
        return (l == 0 && m == 0) || pushTriple(l, m, d);
    }

    bool pushTriple(std::uint32_t l, std::uint32_t m, std::uint32_t d) {
        BlockContent& b = *block_;
        if (b.matchCount + 1 + blockTripleReserve > format::maxMatchesPerBlock ||
            b.literalCount + l + blockLiteralReserve > format::maxLiteralsPerBlock)
            return false;
        std::memcpy(b.literals.data() + b.literalCount, src_ + literalStart_, l);
        b.literalCount += l;
        b.l[b.matchCount] = l;
        b.m[b.matchCount] = m;
        b.d[b.matchCount] = d;
        ++b.matchCount;
        literalStart_ += static_cast<std::int32_t>(l + m);
        return true;
    }

    Status flushBlock() {
        if (block_->matchCount == 0) return success;
        // Write in place when the worst case fits, else through the scratch buffer.
        const std::size_t room = dst_.size() - written_;
        std::uint8_t* const target = room >= maxLzfseBlockBytes ? dst_.data() + written_ : scratch_.data();
        const std::size_t size = writeLzfseBlock(*block_, target);
        if (size > room) return Error::destinationTooSmall;
        if (target == scratch_.data()) std::memcpy(dst_.data() + written_, target, size);
        written_ += size;
        block_->literalCount = 0;
        block_->matchCount = 0;
        return success;
    }

    Result<std::size_t> finish() {
        if (pending_.length > 0)
            if (const Status status = emit(pending_)) return *status;
        if (const Status status = emit(literalsUpTo(size_))) return *status;
        if (const Status status = flushBlock()) return *status;
        if (dst_.size() - written_ < format::endOfStreamBlockSize) return Error::destinationTooSmall;
        store32(dst_.data() + written_, format::endOfStreamMagic);
        return written_ + format::endOfStreamBlockSize;
    }

    const std::uint8_t* src_;
    std::int32_t size_;
    std::span<std::uint8_t> dst_;
    std::size_t written_ = 0;
    std::int32_t literalStart_ = 0; // first input byte not yet in a triple
    Match pending_;
    std::vector<HistoryLine> history_;
    std::unique_ptr<BlockContent> block_;
    std::vector<std::uint8_t> scratch_;
};

} // namespace

Result<std::size_t> encodeLzfseBlocks(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
    return Encoder(src, dst).run();
}

} // namespace velmo::lzfse
