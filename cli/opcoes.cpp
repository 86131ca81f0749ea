/*
 * Sorts a command's arguments into options, operands, a help flag and one error message in a
 * single pass. The names and values returned are views into argv or the option table, so both must
 * outlive the result.
 */
#include "opcoes.h"

namespace tavrel::cli {

bool Pede_Ajuda(std::string_view argumento) {
    return argumento == "--help" || argumento == "-h" || argumento == "--ajuda";
}

Argumentos Le_Argumentos(int argc, char** argv, int primeiro, std::span<const Opcao> opcoes) {
    Argumentos lidos;
    // Only the first problem is kept; reading goes on so that a later --help is still seen.
    const auto erro = [&](std::string texto) {
        if (lidos.erro.empty()) lidos.erro = std::move(texto);
    };
    bool fim_das_opcoes = false;
    for (int i = primeiro; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        if (fim_das_opcoes || argumento == "-" || !argumento.starts_with("-")) {
            lidos.operandos.push_back(argumento);
            continue;
        }
        if (argumento == "--") {
            fim_das_opcoes = true;
            continue;
        }
        if (Pede_Ajuda(argumento)) {
            lidos.ajuda = true;
            continue;
        }
        const std::size_t igual = argumento.find('=');
        const std::string_view nome = argumento.substr(0, igual);
        const Opcao* opcao = nullptr;
        for (const Opcao& o : opcoes) {
            if (nome.size() == o.nome.size() + 2 && nome.starts_with("--") && nome.substr(2) == o.nome) opcao = &o;
            // The whole argument must equal the short spelling, so "-o" matches but "-o=x" is
            // unknown.
            if (!o.curto.empty() && argumento == o.curto) opcao = &o;
        }
        if (opcao == nullptr) {
            erro("opção desconhecida: " + std::string(nome));
        } else if (opcao->valor.empty()) {
            if (igual != std::string_view::npos)
                erro("a opção " + std::string(nome) + " não recebe valor");
            else
                lidos.opcoes.emplace_back(opcao->nome, std::string_view());
        } else if (igual != std::string_view::npos) {
            // The split is at the first '=': "--saida=a=b" gives "a=b", and "--saida=" gives an
            // empty value without an error.
            lidos.opcoes.emplace_back(opcao->nome, argumento.substr(igual + 1));
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, even "--" or "--help".
            lidos.opcoes.emplace_back(opcao->nome, std::string_view(argv[++i]));
        } else {
            erro("a opção " + std::string(nome) + " precisa de " + std::string(opcao->valor));
        }
    }
    return lidos;
}

}  // namespace tavrel::cli
