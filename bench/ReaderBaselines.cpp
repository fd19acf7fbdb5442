// Baselines for the data reader's speed, used by reader-speed:
//   reader_baselines generate FILE COUNT [SHAPE]
//                                          writes COUNT numbers between -4 and 4, two a line:
//                                          "%.6f   %.6e" (SHAPE exponents, the default) or
//                                          "%.6f   %.6f" (SHAPE decimals)
//   reader_baselines ifstream FILE         reads with std::ifstream >> float
//   reader_baselines from-chars FILE       skips white space and calls std::from_chars over
//                                          the memory-mapped file: the fastest plain loop
//   reader_baselines measure CMD ARGS...   runs CMD and prints its wall time and peak memory
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

int Generate(const char* path, long count, const std::string& shape) {
    const char* format;
    if (shape == "exponents")
        format = "%.6f   %.6e\n";
    else if (shape == "decimals")
        format = "%.6f   %.6f\n";
    else
        return 2;
    std::FILE* out = std::fopen(path, "w");
    if (!out) return 1;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> value(-4.0, 4.0);
    for (long i = 0; i < count / 2; ++i) {
        const double x = value(random);
        std::fprintf(out, format, x, value(random));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

int ReadWithIfstream(const char* path) {
    std::ifstream in(path);
    float v = 0, sum = 0;
    long count = 0;
    while (in >> v) {
        sum += v;
        ++count;
    }
    std::printf("%ld numbers, sum %g\n", count, sum);
    return 0;
}

int ReadWithFromChars(const char* path) {
    const int fd = ::open(path, O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) return 1;
    const auto size = static_cast<std::size_t>(info.st_size);
    const char* data =
        static_cast<const char*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    if (data == MAP_FAILED) return 1;
    const char* p = data;
    const char* end = data + size;
    float sum = 0;
    long count = 0;
    for (;;) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        if (p == end) break;
        double d = 0;
        const auto result = std::from_chars(p, end, d);
        if (result.ec != std::errc()) break;
        sum += static_cast<float>(d);
        ++count;
        p = result.ptr;
    }
    std::printf("%ld numbers, sum %g\n", count, sum);
    return 0;
}

int Measure(char** command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(command[0], command);
        std::perror(command[0]);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "measured: %.3f s, peak memory %ld KiB\n", seconds, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "generate" && (argc == 4 || argc == 5))
        return Generate(argv[2], std::atol(argv[3]), argc == 5 ? argv[4] : "exponents");
    if (mode == "ifstream" && argc == 3) return ReadWithIfstream(argv[2]);
    if (mode == "from-chars" && argc == 3) return ReadWithFromChars(argv[2]);
    if (mode == "measure" && argc > 2) return Measure(argv + 2);
    std::fprintf(
        stderr,
        "usage: reader_baselines generate FILE COUNT [exponents|decimals] | ifstream FILE | "
        "from-chars FILE | measure CMD...\n");
    return 2;
}
