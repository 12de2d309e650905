#pragma once

// The captions of the "Clientes" window, passed through the language file
// like the messages.
namespace ClientWindowMessages {
inline constexpr const char *kTitle = "Clientes";
inline constexpr const char *kSearch = "Buscar (nome, telefone ou e-mail):";
inline constexpr const char *kNew = "&Novo Cliente";
inline constexpr const char *kName = "Nome:";
inline constexpr const char *kPhone = "Telefone:";
inline constexpr const char *kEmail = "E-mail:";
inline constexpr const char *kNotes = "Observações:";
inline constexpr const char *kConsent = "Consentimento dado em";
inline constexpr const char *kConsentText =
    "Autorizo o salão a guardar meus dados de contato, as fotos das minhas consultas e as fórmulas de "
    "coloração usadas em mim, somente para o meu atendimento. Posso pedir a qualquer momento uma cópia "
    "desses dados ou que sejam apagados.";
inline constexpr const char *kSave = "&Salvar Cliente";
inline constexpr const char *kErase = "E&xcluir Cliente";
inline constexpr const char *kExport = "Exportar &Dados do Cliente...";
inline constexpr const char *kHistory = "Histórico de consultas:";
inline constexpr const char *kLooks = "Visuais (o escolhido fica marcado):";
inline constexpr const char *kChosen = "escolhido";
inline constexpr const char *kConsultationNotes = "Observações da consulta:";
inline constexpr const char *kFormula = "Fórmula de coloração:";
inline constexpr const char *kNewFormula = "Nova &Fórmula";
inline constexpr const char *kBrand = "Marca / linha:";
inline constexpr const char *kShades = "Tonalidades (tonalidade e gramas):";
inline constexpr const char *kShade = "Tonalidade";
inline constexpr const char *kGrams = "Gramas";
inline constexpr const char *kAddShade = "Adicionar &Tonalidade";
inline constexpr const char *kDeveloper = "Oxidante (volumes, gramas):";
inline constexpr const char *kRatio = "Proporção:";
inline constexpr const char *kTime = "Tempo de pausa (min):";
inline constexpr const char *kLevels = "Altura de tom (inicial, desejada):";
inline constexpr const char *kFormulaNote = "Nota:";
inline constexpr const char *kSaveConsultation = "Salvar &Consulta e Fórmula";
inline constexpr const char *kOpenConsultation = "&Abrir Consulta";
inline constexpr const char *kKeepOpen = "&Guardar as Composições Abertas";
inline constexpr const char *kEraseQuestion =
    "Excluir este cliente apaga do banco de dados os seus dados, fotos, consultas e fórmulas, e deste "
    "computador as cópias de segurança e fotos temporárias que o Quenda gravou dele. Não apaga as consultas "
    "e fotos salvas em outras pastas, nem, num servidor PostgreSQL, o registro de transações do servidor "
    "até que ele seja reciclado. Continuar?";
inline constexpr const char *kExportTitle = "Exportar Dados do Cliente";
inline constexpr const char *kExported = "Dados do cliente exportados em";
inline constexpr const char *kLooksCount = "visuais";
inline constexpr const char *kNoConsultations = "Nenhuma consulta guardada.";
} // namespace ClientWindowMessages
