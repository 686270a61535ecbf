/*
 * Compares rectangles by their edges in floating point, with y growing downwards, and decides full
 * coverage in whole pixels. For coverage, the target starts as one piece, each cover is cut out of
 * the pieces that remain, and the target is covered once none is left.
 */
#include "platform/rect_arithmetic.hpp"

#include <algorithm>
#include <cmath>

namespace velmo::platform {
namespace {

// A rectangle of whole pixels, by its edges.
struct Pixels {
    long left, top, right, bottom;
};

// Rounds outwards, so a partly touched pixel counts as whole: x 0.5 with width 10 spans 0.5 to
// 10.5 and becomes 0 to 11.
Pixels pixels(Rect rect) {
    return {long(std::floor(rect.origin.x)), long(std::floor(rect.origin.y)),
            long(std::ceil(rect.origin.x + rect.size.width)), long(std::ceil(rect.origin.y + rect.size.height))};
}

bool isEmpty(const Pixels& piece) { return piece.left >= piece.right || piece.top >= piece.bottom; }

// Adds to `left` what of `piece` lies outside `cut`: up to four bands around it.
void subtract(const Pixels& piece, const Pixels& cut, std::vector<Pixels>& left) {
    const Pixels shared{std::max(piece.left, cut.left), std::max(piece.top, cut.top), std::min(piece.right, cut.right),
                        std::min(piece.bottom, cut.bottom)};
    // Without an overlap the shared edges may be reversed and the bands below would be wrong, so
    // the piece is kept whole.
    if (isEmpty(shared)) {
        left.push_back(piece);
        return;
    }
    // The top and bottom bands take the full width, the side bands only the shared height, so no
    // two overlap. Cutting (2, 3, 6, 7) from (0, 0, 10, 10) leaves (0, 0, 10, 3), (0, 7, 10, 10),
    // (0, 3, 2, 7) and (6, 3, 10, 7).
    const Pixels bands[] = {{piece.left, piece.top, piece.right, shared.top},
                            {piece.left, shared.bottom, piece.right, piece.bottom},
                            {piece.left, shared.top, shared.left, shared.bottom},
                            {shared.right, shared.top, piece.right, shared.bottom}};
    for (const auto& band : bands)
        if (!isEmpty(band)) left.push_back(band);
}

} // namespace

// The right and bottom edges are outside, so a point on the border of two adjoining rectangles
// belongs to one only.
bool contains(Rect outer, Point point) {
    return point.x >= outer.origin.x && point.y >= outer.origin.y && point.x < outer.origin.x + outer.size.width &&
           point.y < outer.origin.y + outer.size.height;
}

bool contains(Rect outer, Rect inner) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

Point centre(Rect rect) { return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2}; }

// Rectangles that merely touch do not overlap: 0 to 10 and 10 to 20 share no area.
bool overlaps(Rect a, Rect b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

std::optional<Rect> intersection(Rect a, Rect b) {
    if (!overlaps(a, b)) return std::nullopt;
    const double left = std::max(a.origin.x, b.origin.x);
    const double top = std::max(a.origin.y, b.origin.y);
    const double right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double bottom = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return Rect{{left, top}, {right - left, bottom - top}};
}

bool sameArea(Rect a, Rect b) {
    // Each of the four values may differ by less than half a unit.
    const auto near = [](double x, double y) { return std::abs(x - y) < 0.5; };
    return near(a.origin.x, b.origin.x) && near(a.origin.y, b.origin.y) && near(a.size.width, b.size.width) &&
           near(a.size.height, b.size.height);
}

Rect grown(Rect rect, double by) {
    return {{rect.origin.x - by, rect.origin.y - by}, {rect.size.width + 2 * by, rect.size.height + 2 * by}};
}

// Slack widens each cover on all sides. With slack 1, covers from 0 to 50 and 52 to 100 become -1
// to 51 and 51 to 101, which closes the gap. An empty target counts as covered, even without
// covers.
bool isFullyCovered(Rect target, const std::vector<Rect>& covers, double slack) {
    std::vector<Pixels> uncovered;
    if (const Pixels whole = pixels(target); !isEmpty(whole)) uncovered.push_back(whole);
    for (const auto& cover : covers) {
        if (uncovered.empty()) break;
        const Pixels cut = pixels(grown(cover, slack));
        std::vector<Pixels> left;
        for (const auto& piece : uncovered) subtract(piece, cut, left);
        uncovered = std::move(left);
    }
    return uncovered.empty();
}

} // namespace velmo::platform
