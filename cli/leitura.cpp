/*
 * Splits a stream into lines over a fixed block buffer and draws a progress line on standard
 * error. The reader counts the bytes it consumes, line ends included, which is the figure Avanca
 * measures against the total size.
 */
#include "leitura.h"

#include <algorithm>

namespace tavrel::cli {

void Progresso::Avanca(std::uintmax_t bytes_lidos, std::uintmax_t linha) {
    // The clock is read only on every 1024th line, which keeps the cost per line low.
    if (!ativo_ || (linha & 0x3FF) != 0) return;
    const auto agora = std::chrono::steady_clock::now();
    if (agora - ultimo_ < std::chrono::milliseconds(200)) return;
    ultimo_ = agora;
    // A pipe has no size to measure against: then the line number alone.
    if (total_ == 0) {
        std::fprintf(stderr, "\rtavrel: linha %ju   ", linha);
    } else {
        const auto por_cento = static_cast<unsigned>(std::min<std::uintmax_t>(bytes_lidos * 100 / total_, 100));
        std::fprintf(stderr, "\rtavrel: linha %ju (%u%%)   ", linha, por_cento);
    }
    visivel_ = true;
}

void Progresso::Limpa() {
    if (!visivel_) return;
    std::fputs("\r                                        \r", stderr);
    visivel_ = false;
}

bool Leitor_Linhas::Proxima(std::string& linha) {
    linha.clear();
    bool leu = false;
    for (;;) {
        // At the end of the stream, text already gathered still counts as a line, so a last line
        // without an end is not lost.
        if (inicio_ == fim_ && !Enche()) return leu;
        // A CR ends its line at once and the LF is skipped on the next call, since it may lie in
        // the next block.
        if (pula_lf_) {
            pula_lf_ = false;
            if (bloco_[inicio_] == '\n') {
                ++inicio_;
                ++lidos_;
                continue;
            }
        }
        leu = true;
        std::size_t fim = inicio_;
        while (fim < fim_ && bloco_[fim] != '\n' && bloco_[fim] != '\r') ++fim;
        linha.append(bloco_ + inicio_, fim - inicio_);
        lidos_ += fim - inicio_;
        inicio_ = fim;
        if (fim < fim_) {
            pula_lf_ = bloco_[fim] == '\r';
            ++inicio_;
            ++lidos_;
            return true;
        }
    }
}

bool Leitor_Linhas::Enche() {
    inicio_ = 0;
    fim_ = std::fread(bloco_, 1, sizeof bloco_, fluxo_);
    return fim_ > 0;
}

}  // namespace tavrel::cli
