// Runs the fuzz target over files and directories of inputs without libFuzzer, so that any compiler
// and the sanitizer build of the normal suite replay the corpus: each input once, in name order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, size_t tamanho);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> entradas;
    for (int i = 1; i < argc; ++i) {
        const fs::path caminho = argv[i];
        if (fs::is_directory(caminho)) {
            for (const auto& item : fs::directory_iterator(caminho))
                if (item.is_regular_file()) entradas.push_back(item.path());
        } else {
            entradas.push_back(caminho);
        }
    }
    std::sort(entradas.begin(), entradas.end());
    for (const fs::path& caminho : entradas) {
        std::ifstream arquivo(caminho, std::ios::binary);
        if (!arquivo) {
            std::fprintf(stderr, "entrada ilegivel: %s\n", caminho.c_str());
            return 2;
        }
        const std::vector<char> dados{std::istreambuf_iterator<char>(arquivo), {}};
        std::fprintf(stderr, "%s (%zu bytes)\n", caminho.c_str(), dados.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
    }
    std::printf("%zu entradas executadas sem falha\n", entradas.size());
    return entradas.empty() ? 2 : 0;
}
