/*
 * Reads an FCONT file line by line through a converter and writes the resulting calls to standard
 * output or to a named file. Arguments and paths are checked first, so a bad receipt or a clash
 * between output and input ends the run before anything is created. Converted text gathers in the
 * converter's buffer and is drained in blocks through a destination object, which puts a named
 * file in place only at a successful close. Warnings go to standard error as they arise and change
 * only the exit code, while failures return early and leave cleanup to the destination's
 * destructor.
 */
#include "chamadas.h"

#include "ferramentas.h"
#include "gerar.h"
#include "terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;

int Falha(const std::string& mensagem) {
    std::fprintf(stderr, "tavrel: %s\n", mensagem.c_str());
    return Codigo_Erro;
}

// The calls go to a file of their own beside the one asked for, which takes its place only once
// they are whole: a run that stops (no FCONT file, no M020 to rectify) leaves an older file as it was.
struct Destino {
    std::FILE* fluxo = stdout;
    fs::path final, provisorio;
    bool falhou = false;

    // A stream other than stdout here means Fecha was never reached, as on an early return, so the
    // partial file is closed and deleted.
    ~Destino() {
        if (fluxo != stdout) {
            std::fclose(fluxo);
            std::error_code erro;
            fs::remove(provisorio, erro);
        }
    }
    // Empties the buffer even when the write fails, so memory stays bounded. The failure is
    // remembered in falhou and surfaces in Fecha.
    void Escreve(std::string& texto) {
        if (!texto.empty() && std::fwrite(texto.data(), 1, texto.size(), fluxo) != texto.size()) falhou = true;
        texto.clear();
    }
    // True when everything reached its place.
    bool Fecha(std::string& erro) {
        if (std::fflush(fluxo) != 0 || std::ferror(fluxo)) falhou = true;
        if (fluxo == stdout) {
            if (falhou) erro = std::strerror(errno);
            return !falhou;
        }
        const bool fechou = std::fclose(fluxo) == 0;
        // Marks the file as closed, or the destructor would close it a second time.
        fluxo = stdout;
        std::error_code falha;
        if (falhou || !fechou) {
            erro = std::strerror(errno);
        } else {
            fs::rename(provisorio, final, falha);
            if (!falha) return true;
            erro = falha.message();
        }
        fs::remove(provisorio, falha);
        return false;
    }
};

}  // namespace

int Chamadas(const Opcoes_Chamadas& opcoes) {
    const bool da_entrada_padrao = opcoes.arquivo == "-";
    const std::string caminho = opcoes.arquivo.string();
    const std::string nome = da_entrada_padrao ? "entrada padrão" : caminho;
    std::string motivo;
    if (opcoes.retifica && !leitura::Recibo_Cabe(opcoes.recibo, motivo))
        return Falha("--retificadora: " + Latin1_Para_Utf8(motivo));

    Destino destino;
    if (!opcoes.saida.empty()) {
        // The calls never take the place of what they are read from.
        std::error_code erro;
        // An output that does not exist yet compares as false, with the error left in erro, so a
        // new file passes these checks.
        const bool mesmo = da_entrada_padrao ? Fluxo_No_Caminho(stdin, opcoes.saida)
                                             : fs::equivalent(opcoes.arquivo, opcoes.saida, erro);
        if (mesmo)
            return Falha("a saída " + opcoes.saida.string() + " é o arquivo lido (" +
                         nome + "); escolha outro -o");
        if (fs::equivalent(opcoes.entrada / "municipio.res", opcoes.saida, erro))
            return Falha("a saída " + opcoes.saida.string() + " é a lista de municípios lida; escolha outro -o");
        if (fs::is_directory(opcoes.saida, erro)) return Falha("a saída é um diretório: " + opcoes.saida.string());
        destino.final = opcoes.saida;
        destino.provisorio = opcoes.saida;
        // The suffix keeps the partial file in the output's own directory: calls.txt is written as
        // calls.txt.tavrel-parcial, and the final rename stays within one directory.
        destino.provisorio += ".tavrel-parcial";
        destino.fluxo = std::fopen(destino.provisorio.string().c_str(), "wb");
        if (destino.fluxo == nullptr) {
            // Back to stdout before returning, because the destructor would otherwise pass a null
            // stream to fclose.
            destino.fluxo = stdout;
            return Falha("não foi possível criar " + opcoes.saida.string() + ": " + std::strerror(errno));
        }
    } else {
        Modo_Binario(stdout);
    }

    std::vector<std::string> codigos;
    leitura::Opcoes_Chamadas opcoes_conversao;
    opcoes_conversao.retifica = opcoes.retifica;
    opcoes_conversao.recibo = opcoes.recibo;
    // The converter's options point at this local vector, which is declared earlier and so
    // outlives the converter.
    if (ferramentas::Le_Municipios(opcoes.entrada.string(), codigos)) opcoes_conversao.codigos = &codigos;
    leitura::Conversor conversor(std::move(opcoes_conversao));
    std::uintmax_t avisos = 0;
    const auto relata = [&] {
        for (const leitura::Conversor::Aviso& a : conversor.avisos) {
            std::fprintf(stderr, "%s:%ju: %s\n", nome.c_str(), static_cast<std::uintmax_t>(a.linha),
                         Latin1_Para_Utf8(a.texto).c_str());
        }
        avisos += conversor.avisos.size();
        conversor.avisos.clear();
    };
    const leitura::Leitura leitura =
        ferramentas::Le_Caminho(caminho, &leitura::Os_Perfis(), [&](const leitura::Linha& linha) {
            const bool segue = conversor.Converte(linha);
            if (!conversor.avisos.empty()) relata();
            // Drains once 1,048,576 bytes have gathered, so a large input is not held whole in
            // memory.
            if (conversor.saida.size() >= (1u << 20)) destino.Escreve(conversor.saida);
            return segue;
        });
    if (leitura != leitura::Leitura::Lido)
        return Falha(nome + ": " + Latin1_Para_Utf8(leitura::Descreve(leitura)));
    const leitura::Impedimento impedimento = conversor.Conclui();
    if (impedimento != leitura::Impedimento::Nenhum)
        return Falha(nome + ": " + Latin1_Para_Utf8(leitura::Descreve(impedimento)));
    // Writes what is left below the block size, along with anything Conclui added.
    destino.Escreve(conversor.saida);
    std::string erro;
    if (!destino.Fecha(erro))
        return Falha("não foi possível gravar " + (opcoes.saida.empty() ? std::string("a saída padrão") : opcoes.saida.string()) +
                     ": " + erro);
    return avisos > 0 ? Codigo_Recusados : Codigo_Ok;
}

}  // namespace tavrel::cli
