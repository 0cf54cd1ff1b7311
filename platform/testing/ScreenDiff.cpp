/*
 * Reduces two texts to the shared first line and the lines removed or added below it. When the
 * first lines differ, or either text is empty, the later text comes back whole.
 */
#include "platform/testing/ScreenDiff.h"

#include <vector>

namespace ui::testing {

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
} // namespace

std::string ScreenDiff::compact(const std::string& before, const std::string& after) {
    auto a = linesOf(before), b = linesOf(after);
    if (a.empty() || b.empty() || a.front() != b.front()) return after;
    if (a == b) return b.front() + " (no change)\n";

    // Longest common subsequence of the lines after the first; what is outside it changed.
    const std::size_t n = a.size() - 1, m = b.size() - 1;
    // keep[i][j] counts the common lines still to come from i and j on. It fills from the end,
    // since each cell reads later ones; the extra zero row and column stand for a side used up.
    std::vector<std::vector<int>> keep(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            keep[i][j] = a[i + 1] == b[j + 1] ? keep[i + 1][j + 1] + 1 : std::max(keep[i + 1][j], keep[i][j + 1]);
    std::string out = b.front() + "\n";
    std::size_t i = 0, j = 0;
    // On a tie the removal goes first, so x replaced by y reads "- x", then "+ y".
    while (i < n || j < m) {
        if (i < n && j < m && a[i + 1] == b[j + 1]) {
            ++i;
            ++j;
        } else if (j >= m || (i < n && keep[i + 1][j] >= keep[i][j + 1])) {
            out += "- " + a[++i] + "\n";
        } else {
            out += "+ " + b[++j] + "\n";
        }
    }
    return out;
}

} // namespace ui::testing
