// Stands in for libFuzzer's main(): plays every file in a folder once.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzz/script.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    for (const auto& file : std::filesystem::directory_iterator(argv[1])) {
        std::cerr << file.path().filename() << '\n';
        std::ifstream stream(file.path(), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(stream), {});
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}
