// The locked no-repeat draw, as the window makes it: the tables of one walk of
// TREE stay, the history holds COUNT files of that search (10,000 unless
// given), and each draw reads the history, leaves its files out, picks and
// adds its file to the history.
// Prints the median and the slowest of 101 draws, in milliseconds: the
// target holds for every draw, so the slowest is what counts.
//
//   locked_draw TREE HISTORY [COUNT]
#include "engine/DrawHistory.h"
#include "engine/MersenneTwister.h"
#include "engine/SearchJob.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: locked_draw TREE HISTORY [COUNT]\n");
        return 2;
    }
    const std::size_t nCount = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 10000;
    std::remove(argv[2]);
    SearchJob job;
    job.walk.szFolder = argv[1];
    job.walk.szWildCard = "*.mp3";
    job.walk.bSubFolder = 1;
    job.szHistoryFile = argv[2];
    job.bNoRepeat = 1;
    WalkIntoTables(job);

    CMersenneTwister random;
    random.Seed(1);
    std::vector<std::string> drawn;
    DrawSeveralFromTables(
        job, nCount, [&] { return random.NextFraction(); }, drawn);
    if (drawn.size() != nCount || !job.bHistorySaved) {
        std::fprintf(stderr, "locked_draw: could not fill the history\n");
        return 1;
    }

    std::vector<double> times;
    for (int i = 0; i < 101; ++i) {
        job.dRandom = random.NextFraction();
        auto start = std::chrono::steady_clock::now();
        DrawFromTables(job);
        auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%u files, %zu and more in the history: median %.2f ms, slowest %.2f ms\n",
                job.dwFound, nCount, sorted[sorted.size() / 2], sorted.back());
    return job.bHistorySaved ? 0 : 1;
}
