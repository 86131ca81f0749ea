// The reader: the file in blocks, cut into lines, each split in place and handed to every rule.
#include "verificacao/leitor.h"

#include <bit>
#include <cstring>
#include <memory>

#include "verificacao/verificador.h"

namespace tavrel::verificacao {
namespace {

constexpr size_t Tamanho_Bloco = 256 * 1024;

// ---- The scanner ------------------------------------------------------------------------------------

void Anota(Ocorrencias& n, std::uint64_t linha) {
    if (n.quantas++ == 0) n.primeira = linha;
}

// A line that is no register is counted nowhere. Its first field, when it names a register (a line
// that lost its last bar), says which count it is missing from; otherwise the block it stands in.
void Anota_Nao_Lida(Verificador& v, const Linha& l) {
    v.ultima_nao_lida = l.numero;
    const Perfil* parece = nullptr;
    if (l.texto.size() > 1 && l.texto.front() == '|') {
        const std::string_view resto = l.texto.substr(1);
        parece = v.perfis.Procura(resto.substr(0, resto.find('|')));
    }
    const int bloco = parece != nullptr ? parece->bloco : v.bloco_atual;
    if (bloco >= 0) Anota(v.blocos[static_cast<size_t>(bloco)].nao_lidas, l.numero);
    if (parece != nullptr) Anota(v.nao_lidas_por_tipo[static_cast<size_t>(parece->slot)], l.numero);
}

// Splits the line in place and hands it to every rule.
void Processa(Verificador& v, std::string_view texto, bool longa) {
    Linha& l = v.linha;
    l.numero = ++v.resumo.linhas;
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
    if (l.sintaxe) {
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
        l.perfil = v.perfis.Procura(l.codigo);
        l.completa = l.perfil != nullptr && n == l.perfil->total;
    }
    if (l.perfil != nullptr) {
        const Perfil& p = *l.perfil;
        ++v.por_tipo[static_cast<size_t>(p.slot)];
        Estado_Bloco& b = v.blocos[static_cast<size_t>(p.bloco)];
        ++b.linhas;
        if (!p.abertura && !p.fechamento) ++b.dados;
    }
    if (l.perfil == nullptr) Anota_Nao_Lida(v, l);
    for (const Regra& r : Regras()) {
        if (r.verifica != nullptr) r.verifica(v, l);
    }
    v.anterior = l.perfil;
}

void Termina(Verificador& v) {
    for (const Regra& r : Regras()) {
        if (r.fim != nullptr) r.fim(v);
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

// primeiro: how the first block is read (a FIFO this library opened is refused there when no
// program writes to it).
Leitura Le_E_Verifica(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo,
                      std::ptrdiff_t (*primeiro)(std::intptr_t, char*, std::size_t)) {
    resumo = {};
    Verificador v(relator, opcoes, resumo);
    const std::unique_ptr<char[]> buffer(new char[Tamanho_Bloco]);
    char* const base = buffer.get();
    size_t inicio = 0, fim = 0;
    bool descartando = false;  // inside a line too long to check, already reported
    for (auto le = primeiro;; le = plataforma::Le_Bloco) {
        const std::ptrdiff_t lidos = le(arquivo, base + fim, Tamanho_Bloco - fim);
        if (lidos == plataforma::Sem_Escritor) return Leitura::Sem_Escritor;
        if (lidos < 0) return Leitura::Falha;
        if (lidos == 0) {
            // A last line without its line end is a line all the same.
            if (fim > inicio && !descartando) {
                const std::string_view resto(base + inicio, fim - inicio);
                Processa(v, resto, resto.size() > Maximo_Linha);
            }
            break;
        }
        fim += static_cast<size_t>(lidos);
        while (inicio < fim) {
            const char* const nl = static_cast<const char*>(std::memchr(base + inicio, '\n', fim - inicio));
            if (nl == nullptr) break;
            const size_t tamanho = static_cast<size_t>(nl - (base + inicio));
            if (!descartando) Processa(v, std::string_view(base + inicio, tamanho), tamanho > Maximo_Linha);
            descartando = false;
            inicio += tamanho + 1;
        }
        if (descartando) {
            inicio = fim = 0;
        } else if (fim - inicio > Maximo_Linha) {
            Processa(v, std::string_view(base + inicio, fim - inicio), true);
            descartando = true;
            inicio = fim = 0;
        } else {
            std::memmove(base, base + inicio, fim - inicio);
            fim -= inicio;
            inicio = 0;
        }
    }
    Termina(v);
    return Leitura::Lido;
}

Leitura Leitura_De(plataforma::Falha_Abertura falha) {
    switch (falha) {
        case plataforma::Falha_Abertura::Inexistente: return Leitura::Inexistente;
        case plataforma::Falha_Abertura::Diretorio: return Leitura::Diretorio;
        case plataforma::Falha_Abertura::Sem_Permissao: return Leitura::Sem_Permissao;
        default: return Leitura::Falha;
    }
}

Leitura Verifica(const std::string& caminho, const Opcoes& opcoes, Relator& relator, Resumo& resumo) {
    resumo = {};
    plataforma::Falha_Abertura falha = plataforma::Falha_Abertura::Nenhuma;
    const std::intptr_t arquivo = plataforma::Abre_Leitura(caminho, falha);
    if (arquivo == plataforma::Leitura_Invalida) return Leitura_De(falha);
    const Fecha_Ao_Sair fecha{arquivo};
    return Le_E_Verifica(arquivo, opcoes, relator, resumo, plataforma::Le_Primeiro_Bloco);
}

Leitura Verifica_Aberto(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo) {
    return Le_E_Verifica(arquivo, opcoes, relator, resumo, plataforma::Le_Bloco);
}

}  // namespace tavrel::verificacao
