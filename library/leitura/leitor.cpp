// The reader: the file in blocks, cut into lines, each split in place and handed to the client.
#include "leitura/leitor.h"

#include <bit>
#include <cstring>
#include <memory>

#include "plataforma/plataforma.h"

namespace tavrel::leitura {
namespace {

constexpr size_t Tamanho_Bloco = 256 * 1024;

// Splits the line in place and finds its row.
void Divide(Linha& l, std::string_view texto, bool longa, const Perfis* perfis) {
    ++l.numero;
    if (!longa && !texto.empty() && texto.back() == '\r') texto.remove_suffix(1);
    l.texto = texto;
    l.longa = longa;
    l.sintaxe = !longa && texto.size() >= 2 && texto.front() == '|' && texto.back() == '|';
    l.perfil = nullptr;
    l.codigo = {};
    l.quantos = 0;
    l.completa = false;
    l.controle = false;
    l.nao_ascii = false;
    if (!l.sintaxe) return;
    // Fields lie between bars; the last bar ends the line.
    // Fields are short: the bars are found eight bytes at a time, not by a library search per field.
    const char* campo = texto.data() + 1;
    const char* const fim = texto.data() + texto.size();
    size_t n = 0;
    const auto barra = [&](const char* p) {
        if (n < Maximo_Campos_Lidos) l.campos[n] = std::string_view(campo, static_cast<size_t>(p - campo));
        ++n;
        campo = p + 1;
    };
    const char* p = campo;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t baixos = ~std::uint64_t{0} / 255 * 0x7F;
        constexpr std::uint64_t altos = ~std::uint64_t{0} / 255 * 0x80;
        constexpr std::uint64_t barras = ~std::uint64_t{0} / 255 * '|';
        constexpr std::uint64_t uns = ~std::uint64_t{0} / 255;
        std::uint64_t todos = 0, controles = 0;
        for (; fim - p >= 8; p += 8) {
            std::uint64_t palavra;
            std::memcpy(&palavra, p, 8);
            const std::uint64_t x = palavra ^ barras;  // zero where the byte is a bar
            std::uint64_t achadas = ~(((x & baixos) + baixos) | x) & altos;
            for (; achadas != 0; achadas &= achadas - 1) barra(p + std::countr_zero(achadas) / 8);
            // Some byte below 0x20, or equal to 0x7F (the tests are exact for "is there one").
            const std::uint64_t d = palavra ^ (uns * 0x7F);
            controles |= ((palavra - uns * 0x20) & ~palavra) | ((d - uns) & ~d);
            todos |= palavra;
        }
        l.controle = (controles & altos) != 0;
        l.nao_ascii = (todos & altos) != 0;
    }
    for (; p < fim; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b == '|') barra(p);
        l.controle |= b < 0x20 || b == 0x7F;
        l.nao_ascii |= b >= 0x80;
    }
    l.quantos = n;
    l.codigo = l.campos[0];
    if (perfis != nullptr) l.perfil = perfis->Procura(l.codigo);
    l.completa = l.perfil != nullptr && n == l.perfil->total;
}

// The file cut into lines, one at a time.
struct Cortador {
    std::intptr_t arquivo;
    Leitor_Bloco le;  // the next block's reader
    std::unique_ptr<char[]> buffer{new char[Tamanho_Bloco]};
    size_t inicio = 0, fim = 0;  // what the buffer holds that is not yet handed over
    bool descartando = false;    // inside a line too long to split, its start already handed over
    bool acabou = false;
    Leitura leitura = Leitura::Lido;
};

// The next line, without its LF, and whether it is too long (then only its start); false at the
// file's end or when a block cannot be read (c.leitura says which).
bool Proxima(Cortador& c, std::string_view& texto, bool& longa) {
    char* const base = c.buffer.get();
    for (;;) {
        while (c.inicio < c.fim) {
            const char* const nl = static_cast<const char*>(std::memchr(base + c.inicio, '\n', c.fim - c.inicio));
            if (nl == nullptr) break;
            const size_t tamanho = static_cast<size_t>(nl - (base + c.inicio));
            const bool fim_da_longa = c.descartando;
            texto = std::string_view(base + c.inicio, tamanho);
            longa = tamanho > Maximo_Linha;
            c.descartando = false;
            c.inicio += tamanho + 1;
            if (!fim_da_longa) return true;
        }
        if (c.acabou) return false;
        // No whole line is left: what remains is kept for the next block, unless it is the rest of a
        // line already handed over, or so long that only its start is.
        if (c.descartando) {
            c.inicio = c.fim = 0;
        } else if (c.fim - c.inicio > Maximo_Linha) {
            texto = std::string_view(base + c.inicio, c.fim - c.inicio);
            longa = true;
            c.descartando = true;
            c.inicio = c.fim = 0;
            return true;
        } else {
            std::memmove(base, base + c.inicio, c.fim - c.inicio);
            c.fim -= c.inicio;
            c.inicio = 0;
        }
        const std::ptrdiff_t lidos = c.le(c.arquivo, base + c.fim, Tamanho_Bloco - c.fim);
        c.le = plataforma::Le_Bloco;
        if (lidos < 0) {
            c.leitura = lidos == plataforma::Sem_Escritor ? Leitura::Sem_Escritor : Leitura::Falha;
            return false;
        }
        if (lidos == 0) {
            // A last line without its line end is a line all the same.
            c.acabou = true;
            if (c.fim == c.inicio || c.descartando) return false;
            texto = std::string_view(base + c.inicio, c.fim - c.inicio);
            longa = texto.size() > Maximo_Linha;
            c.inicio = c.fim;
            return true;
        }
        c.fim += static_cast<size_t>(lidos);
    }
}

}  // namespace

std::string_view Descreve(Leitura leitura) {
    switch (leitura) {
        case Leitura::Lido: return "arquivo lido";
        case Leitura::Inexistente: return "arquivo inexistente";
        case Leitura::Diretorio: return "é um diretório, não um arquivo";
        case Leitura::Sem_Permissao: return "sem permissão de leitura";
        case Leitura::Sem_Escritor: return "não é um arquivo regular, e nenhum programa o tem aberto para escrita";
        case Leitura::Falha: break;
    }
    return "não foi possível ler o arquivo";
}

Leitura Le_Aberto(std::intptr_t arquivo, const Perfis* perfis, Trata_Linha trata, void* contexto, Leitor_Bloco primeiro) {
    Cortador c{arquivo, primeiro != nullptr ? primeiro : plataforma::Le_Bloco};
    Linha l;
    std::string_view texto;
    bool longa = false;
    while (Proxima(c, texto, longa)) {
        Divide(l, texto, longa, perfis);
        if (!trata(contexto, l)) break;
    }
    return c.leitura;
}

}  // namespace tavrel::leitura
