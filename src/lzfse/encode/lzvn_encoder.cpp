/*
 * Compresses a small input into one run of LZVN opcodes in a single greedy pass. At each position
 * not yet sent, up to four remembered positions and the last distance used are tried as match
 * sources. The best find is held in pending_ until a later one shows whether the two overlap, so
 * output trails the search. Literals, opcodes and matches all advance literalStart_, which bounds
 * how far back a new match may grow. Emitting a match also sets the distance that the next search
 * can reuse cheaply.
 */
#include "encode/lzvn_encoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "common/bytes.hpp"
#include "common/lzvn_opcodes.hpp"

namespace velmo::lzfse {

namespace {

constexpr unsigned hashBits = 14;
constexpr std::size_t hashWidth = 4;
// Must be no less than maxLargeLiterals, because consider() sends that many without counting
// again.
constexpr std::size_t literalBacklog = 400;   // literals held back before some go out
constexpr std::size_t maxLargeLiterals = 271; // lrg_l
constexpr std::size_t maxSmallLiterals = 15;  // sml_l
constexpr std::size_t maxLargeMatch = 271;    // lrg_m
constexpr std::size_t maxSmallMatch = 15;     // sml_m

// The latest positions that share a hash, newest first. Keeping the bytes lets a collision be
// rejected without reading the input.
struct HistoryLine {
    std::array<std::int32_t, hashWidth> index;
    std::array<std::uint32_t, hashWidth> value;
};

// Every entry starts out as position 0 and the bytes there.
HistoryLine lineOfFirstBytes(std::span<const std::uint8_t> src) noexcept {
    // Since the bytes really do stand at position 0, an untouched entry is a usable candidate and
    // needs no empty marker.
    const std::uint32_t first = load32(src.data());
    return {{0, 0, 0, 0}, {first, first, first, first}};
}

// Only the low three bytes count, so 3-byte matches land in the same line whatever the fourth byte
// is.
std::uint32_t hashOf(std::uint32_t v) noexcept { return (((v & 0xffffff) * 4161u) >> 12) & ((1u << hashBits) - 1); }

// Offsets into the input, with end exclusive. A real match ends at 3 or later, which frees 0 to
// mean none.
struct Match {
    std::size_t begin = 0;
    std::size_t end = 0; // 0: no match
    std::size_t distance = 0;
    std::int64_t gain = 0; // bytes saved over sending the match as literals
};

class Encoder {
public:
    Encoder(std::span<const std::uint8_t> src, std::uint8_t* out)
        : src_(src.data()), size_(src.size()), begin_(out), out_(out),
          history_(std::size_t{1} << hashBits, lineOfFirstBytes(src)) {}

    std::size_t run() {
        // Stopping 8 bytes short keeps the 4-byte loads here and in extend() inside the input.
        for (std::size_t cur = 0; cur + 8 < size_; ++cur) {
            const std::uint32_t v = load32(src_ + cur);
            HistoryLine& line = history_[hashOf(v)];
            // Positions inside a match already sent are not searched, but still enter the history
            // below for later matches.
            if (cur >= literalStart_) consider(cur, v, line);
            for (std::size_t k = hashWidth - 1; k > 0; --k) {
                line.index[k] = line.index[k - 1];
                line.value[k] = line.value[k - 1];
            }
            line.index[0] = static_cast<std::int32_t>(cur);
            line.value[0] = v;
        }
        // A match still pending at the end is dropped: the rest goes out as literals.
        emitLiterals(size_ - literalStart_);
        *out_++ = lzvn::endOfStreamOpcode;
        std::memset(out_, 0, lzvn::endOfStreamBytes - 1);
        out_ += lzvn::endOfStreamBytes - 1;
        return static_cast<std::size_t>(out_ - begin_);
    }

private:
    void consider(std::size_t cur, std::uint32_t v, const HistoryLine& line) {
        Match best;
        for (std::size_t k = 0; k < hashWidth; ++k) {
            const std::size_t distance = cur - static_cast<std::size_t>(line.index[k]);
            if (distance == 0 || distance > lzvn::maxDistance || ((line.value[k] ^ v) & 0xffffff) != 0) continue;
            Match candidate = extend(cur, distance);
            // The opcode and distance bytes are the cost: 5 bytes matched gain 3 at a small
            // distance, 2 at a larger one and 4 when the last distance is reused.
            candidate.gain = static_cast<std::int64_t>(candidate.end - candidate.begin) -
                             (distance <= lzvn::maxSmallDistance ? 2 : 3);
            keepBetter(best, candidate);
        }
        // Zero means no match has been sent yet.
        if (previousDistance_ != 0 && previousDistance_ <= cur &&
            ((load32(src_ + cur - previousDistance_) ^ v) & 0xffffff) == 0) {
            Match candidate = extend(cur, previousDistance_);
            candidate.gain = static_cast<std::int64_t>(candidate.end - candidate.begin) - 1;
            keepBetter(best, candidate);
        }

        if (best.end == 0) {
            // With nothing found, literals wait for a match that could grow back over them. At 400
            // the pending match goes out, or else 271 literals, leaving 129.
            if (cur - literalStart_ < literalBacklog) return;
            if (pending_.end == 0) {
                emitLiterals(maxLargeLiterals);
                return;
            }
            emitMatch(pending_);
            pending_ = {};
            return;
        }
        if (pending_.end == 0) {
            pending_ = best;
        } else if (pending_.end <= best.begin) {
            emitMatch(pending_);
            pending_ = best;
        } else {
            // Overlapping matches cannot both be sent. The higher gain wins, a tie goes to the
            // pending one, and the loser is dropped.
            emitMatch(best.gain > pending_.gain ? best : pending_);
            pending_ = {};
        }
    }

    static void keepBetter(Match& best, const Match& candidate) noexcept {
        // At equal gain a candidate must end at least 2 bytes further. An empty best has gain 0
        // and end 0, so even a 3-byte match that gains 0 replaces it.
        if (candidate.gain > best.gain || (candidate.gain == best.gain && candidate.end > best.end + 1))
            best = candidate;
    }

    // The match at cur, known to agree on 3 bytes, grown forwards and backwards.
    Match extend(std::size_t cur, std::size_t distance) const noexcept {
        std::size_t end = cur + 3;
        // The match may overlap its own source, as in a run at distance 1. It ends at least one
        // byte before the end of the input.
        while (end + 4 < size_) {
            const std::uint32_t diff = load32(src_ + end) ^ load32(src_ + end - distance);
            if (diff != 0) {
                // The lowest differing bit gives the count of equal bytes: bit 17 means 17 >> 3 =
                // 2 more.
                end += static_cast<std::size_t>(std::countr_zero(diff)) >> 3;
                break;
            }
            end += 4;
        }
        std::size_t begin = cur;
        while (begin > literalStart_ && begin > distance && src_[begin - 1] == src_[begin - 1 - distance]) --begin;
        return {begin, end, distance, 0};
    }

    // Sends out literals with literal opcodes until at most `keep` (<= 3) are left, and returns
    // how many are left.
    std::size_t emitLiteralsDownTo(std::size_t count, std::size_t keep) {
        for (; count > maxSmallLiterals; count -= std::min(count, maxLargeLiterals)) {
            const std::size_t n = std::min(count, maxLargeLiterals);
            *out_++ = 0xe0;
            *out_++ = static_cast<std::uint8_t>(n - 16);
            copyLiterals(n);
        }
        // A count of 0 must leave here, since 0xe0 without a count starts the long form above.
        if (count <= keep) return count;
        *out_++ = static_cast<std::uint8_t>(0xe0 | count);
        copyLiterals(count);
        return 0;
    }

    void emitLiterals(std::size_t count) { emitLiteralsDownTo(count, 0); }

    void copyLiterals(std::size_t count) {
        std::memcpy(out_, src_ + literalStart_, count);
        out_ += count;
        literalStart_ += count;
    }

    void emitMatch(const Match& match) {
        // Up to 3 literals ride in the opcode that starts the match.
        const std::size_t l = emitLiteralsDownTo(match.begin - literalStart_, 3);
        std::size_t m = match.end - match.begin;
        const std::size_t d = match.distance;
        // More literals leave less room for the length. With l = 2, first is at most 6 and the
        // opcode at most 0x9f, just below the 0xa0 form.
        const std::size_t first = std::min(m, 10 - 2 * l);
        m -= first;
        const auto ll = static_cast<std::uint8_t>(l << 6);
        if (d == previousDistance_) {
            if (l == 0) *out_++ = static_cast<std::uint8_t>(0xf0 | first);
            else *out_++ = static_cast<std::uint8_t>(ll | (first - 3) << 3 | 6);
        } else if (d <= lzvn::maxSmallDistance) {
            *out_++ = static_cast<std::uint8_t>(ll | (first - 3) << 3 | d >> 8);
            *out_++ = static_cast<std::uint8_t>(d);
        } else if (d > lzvn::maxMediumDistance || m == 0 || first + m > 34) {
            *out_++ = static_cast<std::uint8_t>(ll | (first - 3) << 3 | 7);
            store16(out_, static_cast<std::uint16_t>(d));
            out_ += 2;
        } else {
            // Five bits hold lengths 3 to 34, split between the opcode and the low two bits of the
            // distance word. For l = 1, d = 2000 and 20 bytes, length is 17, the opcode 0xac and
            // the word 8001.
            const std::size_t length = first + m - 3;
            m = 0;
            *out_++ = static_cast<std::uint8_t>(0xa0 | l << 3 | length >> 2);
            store16(out_, static_cast<std::uint16_t>(d << 2 | (length & 3)));
            out_ += 2;
        }
        copyLiterals(l);
        // The rest of the match needs no distance: 300 bytes left go out as 271 and then 29.
        while (m > maxSmallMatch) {
            const std::size_t n = std::min(m, maxLargeMatch);
            *out_++ = 0xf0;
            *out_++ = static_cast<std::uint8_t>(n - 16);
            m -= n;
        }
        if (m > 0) *out_++ = static_cast<std::uint8_t>(0xf0 | m);
        literalStart_ = match.end;
        previousDistance_ = d;
    }

    const std::uint8_t* src_;
    std::size_t size_;
    std::uint8_t* begin_;
    std::uint8_t* out_;
    // First input byte not yet sent.
    std::size_t literalStart_ = 0;
    std::size_t previousDistance_ = 0;
    Match pending_;
    std::vector<HistoryLine> history_;
};

} // namespace

std::size_t encodeLzvnPayload(std::span<const std::uint8_t> src, std::uint8_t* out) { return Encoder(src, out).run(); }

} // namespace velmo::lzfse
