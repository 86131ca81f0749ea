// The rules of every family, as the registry (registro.cpp) lists them: a check of each line and,
// for the rules that keep state, a check at the file's end. Each family lives in the file of its name.
#pragma once

namespace tavrel::verificacao {

struct Verificador;
struct Linha;

// formato.cpp: the shape of lines and fields
void Regra_Sintaxe(Verificador&, const Linha&);
void Regra_Registro(Verificador&, const Linha&);
void Regra_Campos(Verificador&, const Linha&);
void Regra_Tamanho(Verificador&, const Linha&);
void Regra_Numero(Verificador&, const Linha&);
void Regra_Valor(Verificador&, const Linha&);
void Regra_Data(Verificador&, const Linha&);
void Regra_Documento(Verificador&, const Linha&);
void Regra_Casas(Verificador&, const Linha&);
void Regra_Controle(Verificador&, const Linha&);
void Regra_Codificacao(Verificador&, const Linha&);
void Fim_Codificacao(Verificador&);

// ocorrencia.cpp: which registers, in which order, how often, under which parent
void Regra_Ordem(Verificador&, const Linha&);
void Fim_Ordem(Verificador&);
void Regra_Hierarquia(Verificador&, const Linha&);
void Regra_Unico(Verificador&, const Linha&);
void Regra_Obrigatorio(Verificador&, const Linha&);
void Fim_Obrigatorio(Verificador&);
void Fim_Escritor(Verificador&);

// codigos.cpp: coded fields against their tables
void Regra_Indicador(Verificador&, const Linha&);
void Regra_Municipio(Verificador&, const Linha&);
void Regra_Tabela(Verificador&, const Linha&);
void Regra_Referencial(Verificador&, const Linha&);

// referencias.cpp: codes that must name what the file defines
void Regra_Contas(Verificador&, const Linha&);
void Regra_Referencia(Verificador&, const Linha&);
void Fim_Referencia(Verificador&);

// cruzadas.cpp: fields and registers that must agree with each other
void Regra_Totais(Verificador&, const Linha&);
void Fim_Totais(Verificador&);
void Regra_Lancamento(Verificador&, const Linha&);
void Fim_Lancamento(Verificador&);
void Regra_Saldo(Verificador&, const Linha&);
void Regra_Periodo(Verificador&, const Linha&);
void Regra_Movimento(Verificador&, const Linha&);
void Regra_Signatario(Verificador&, const Linha&);
void Regra_Retificadora(Verificador&, const Linha&);
void Regra_Apuracao(Verificador&, const Linha&);
void Fim_Apuracao(Verificador&);
void Regra_Uf_Municipio(Verificador&, const Linha&);
void Regra_Periodos(Verificador&, const Linha&);
void Fim_Periodos(Verificador&);
void Regra_Continuidade(Verificador&, const Linha&);
void Fim_Signatario(Verificador&);

// codigos.cpp: codes of the tables the layout itself lists
void Regra_Codigo(Verificador&, const Linha&);

// cruzadas.cpp: the taxation parameters of M020 (with trimestres and arbitrado), 0000's period (with
// situacao), the assessment dates (with resultado)
void Regra_Tributacao(Verificador&, const Linha&);
void Regra_Ano(Verificador&, const Linha&);
void Regra_Encerramento(Verificador&, const Linha&);

}  // namespace tavrel::verificacao
