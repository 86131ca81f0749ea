// Occurrence: which registers, in which order, how many times, under which parent.
#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "campos.h"
#include "leiautes.h"
#include "tipos_leiaute.h"
#include "validadores.h"

namespace tavrel::verificacao {

void Regra_Ordem(Verificador& v, const Linha& l) {
    if (v.linha_9999 != 0) {
        std::string& m = Nova_Mensagem(v);
        m += "linha depois do 9999 (linha ";
        Acrescenta_Numero(m, v.linha_9999);
        m += "), que encerra o arquivo";
        Reporta(v, Ordem, l);
        return;
    }
    if (l.perfil == nullptr) return;
    const Perfil& p = *l.perfil;
    const std::string_view codigo = p.leiaute->codigo;
    if (l.E(leiautes::R0000)) {
        if (++v.vezes_0000 > 1) {
            std::string& m = Nova_Mensagem(v);
            m += "segundo 0000; o arquivo tem um só, na linha ";
            Acrescenta_Numero(m, v.linha_0000);
            Reporta(v, Ordem, l);
            return;
        }
        v.linha_0000 = l.numero;
        if (l.numero != 1) {
            Nova_Mensagem(v) += "o 0000 deve estar na primeira linha";
            Reporta(v, Ordem, l);
        }
    } else if (l.numero == 1 || (v.vezes_0000 == 0 && !v.primeira_avisada)) {
        v.primeira_avisada = true;
        Nova_Mensagem(v) += "o arquivo deve começar pelo 0000";
        Reporta(v, Ordem, l);
    }
    if (p.bloco < v.bloco_atual) {
        std::string& m = Nova_Mensagem(v);
        m += "registro do bloco ";
        m += Blocos[static_cast<size_t>(p.bloco)];
        m += " depois do bloco ";
        m += Blocos[static_cast<size_t>(v.bloco_atual)];
        m += "; a ordem é 0, I, J, M, 9";
        Reporta(v, Ordem, l);
        return;
    }
    Estado_Bloco& b = v.blocos[static_cast<size_t>(p.bloco)];
    if (p.bloco > v.bloco_atual) {
        for (int pulado = std::max(v.bloco_atual + 1, 1); pulado < p.bloco; ++pulado) {
            if (v.blocos[static_cast<size_t>(pulado)].visto) continue;
            v.blocos[static_cast<size_t>(pulado)].visto = true;  // reported once
            std::string& m = Nova_Mensagem(v);
            m += "falta o bloco ";
            m += Blocos[static_cast<size_t>(pulado)];
            m += " antes deste registro";
            Reporta(v, Ordem, l);
        }
        if (v.bloco_atual > 0) {
            const Estado_Bloco& anterior = v.blocos[static_cast<size_t>(v.bloco_atual)];
            if (anterior.aberturas > 0 && anterior.fechamentos == 0) {
                std::string& m = Nova_Mensagem(v);
                m += "o bloco ";
                m += Blocos[static_cast<size_t>(v.bloco_atual)];
                m += " não foi fechado pelo seu ";
                m += Blocos[static_cast<size_t>(v.bloco_atual)];
                m += "990";
                Reporta(v, Ordem, l);
            }
        }
        v.bloco_atual = p.bloco;
        b.visto = true;
        if (p.bloco > 0 && !p.abertura) {
            std::string& m = Nova_Mensagem(v);
            m += "o bloco ";
            m += codigo[0];
            m += " deve começar pelo ";
            m += codigo[0];
            m += "001";
            Reporta(v, Ordem, l);
        }
    }
    if (p.abertura) {
        if (++b.aberturas > 1) {
            std::string& m = Nova_Mensagem(v);
            m += "segundo ";
            m += codigo;
            m += "; o bloco já foi aberto na linha ";
            Acrescenta_Numero(m, b.linha_abertura);
            Reporta(v, Ordem, l);
        } else {
            b.linha_abertura = l.numero;
        }
        return;
    }
    if (b.fechamentos > 0 && !(codigo == "9999" && v.linha_9990 != 0)) {
        std::string& m = Nova_Mensagem(v);
        m += p.fechamento ? "segundo " : "registro depois do fechamento do bloco, ";
        m += codigo[0];
        m += "990 na linha ";
        Acrescenta_Numero(m, b.linha_fechamento);
        Reporta(v, Ordem, l);
        if (p.fechamento) return;
    }
    if (p.fechamento) {
        ++b.fechamentos;
        b.linha_fechamento = l.numero;
        if (codigo == "9990") v.linha_9990 = l.numero;
    }
    if (codigo == "9999") v.linha_9999 = l.numero;
}

void Fim_Ordem(Verificador& v) {
    const std::uint64_t ultima = std::max<std::uint64_t>(v.resumo.linhas, 1);
    if (v.resumo.linhas == 0) {
        Nova_Mensagem(v) += "arquivo vazio: falta o 0000";
        Reporta(v, Ordem, 1, nullptr, 0);
        return;
    }
    if (v.vezes_0000 == 0 && !v.primeira_avisada) {
        Nova_Mensagem(v) += "falta o 0000";
        Reporta(v, Ordem, 1, nullptr, 0);
    }
    for (size_t b = 1; b < Blocos.size(); ++b) {
        const Estado_Bloco& e = v.blocos[b];
        std::string& m = Nova_Mensagem(v);
        if (!e.visto) {
            m += "falta o bloco ";
            m += Blocos[b];
        } else if (e.aberturas > 0 && e.fechamentos == 0 && static_cast<int>(b) == v.bloco_atual) {
            m += "o bloco ";
            m += Blocos[b];
            m += " não foi fechado pelo seu ";
            m += Blocos[b];
            m += "990";
        } else {
            continue;
        }
        Reporta(v, Ordem, ultima, nullptr, 0);
    }
    if (v.linha_9999 == 0) {
        Nova_Mensagem(v) += "falta o 9999 na última linha";
        Reporta(v, Ordem, ultima, nullptr, 0);
    }
}

void Regra_Hierarquia(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.perfil == nullptr) return;
    const Leiaute& r = *l.perfil->leiaute;
    if (&r == &RI050) {
        v.i050_analitica = l.completa ? (l.Campo(v.pos.ind_cta_i050) == "A" ? 1 : 0) : -1;
        return;
    }
    if (l.perfil->pai == nullptr) return;
    const Leiaute* antes = v.anterior != nullptr ? v.anterior->leiaute : nullptr;
    const Leiaute* pai = l.perfil->pai;
    const auto& irmaos = l.perfil->irmaos;
    const bool sob_o_pai = antes != nullptr && (antes == pai || antes == irmaos[0] || antes == irmaos[1]);
    std::string& m = Nova_Mensagem(v);
    if (!sob_o_pai) {
        m += "fora de um ";
        m += pai->codigo;
        m += ": deve seguir o seu ";
        m += pai->codigo;
    } else if (&r == &RI051 && v.i050_analitica == 0) {
        m += "sob uma conta sintética: só contas analíticas (IND_CTA \"A\") têm I051";
    } else {
        return;
    }
    Reporta(v, Hierarquia, l);
}

}  // namespace tavrel::verificacao
