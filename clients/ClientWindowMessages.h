/*
 * Holds the Portuguese captions, labels, questions and notices of the client window and of its
 * database, backup, restore and access-log dialogs as compile-time C strings in one namespace.
 * Each one is inline constexpr, so every file that includes the header shares a single definition
 * and no .cpp is needed. Several are fragments rather than whole sentences: they end without
 * punctuation and read as the start of a phrase that a date, path, name, number or table row
 * completes. The accented letters sit directly in narrow string literals, so their bytes follow
 * the source and execution character sets.
 */
#pragma once

// The captions of the "Clientes" window, passed through the language file
// like the messages.
namespace ClientWindowMessages {
inline constexpr const char *kTitle = "Clientes";
inline constexpr const char *kSearch = "Buscar (nome, telefone ou e-mail):";
// In Qt button and menu captions an & marks the next letter as the keyboard shortcut, so two
// captions shown in the same window should not put it on the same letter, and a literal ampersand
// would need &&.
inline constexpr const char *kNew = "&Novo Cliente";
inline constexpr const char *kName = "Nome:";
inline constexpr const char *kPhone = "Telefone:";
inline constexpr const char *kEmail = "E-mail:";
inline constexpr const char *kNotes = "Observações:";
// No colon or date: the wording reads as the first half of a phrase that the consent date
// completes.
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
// The question lists what erasing reaches and what it does not, so it has to be kept in step with
// whatever the erase step actually deletes.
inline constexpr const char *kEraseQuestion =
    "Excluir este cliente apaga do banco de dados os seus dados, fotos, consultas e fórmulas, e deste "
    "computador as cópias de segurança e fotos temporárias que o Quenda gravou dele. Não apaga as consultas "
    "e fotos salvas em outras pastas, nem, num servidor PostgreSQL, o registro de transações do servidor "
    "até que ele seja reciclado. Continuar?";
inline constexpr const char *kExportTitle = "Exportar Dados do Cliente";
inline constexpr const char *kExported = "Dados do cliente exportados em";
inline constexpr const char *kLooksCount = "visuais";
inline constexpr const char *kNoConsultations = "Nenhuma consulta guardada.";
inline constexpr const char *kSignedIn = "Conectado como";
inline constexpr const char *kAccessLog = "&Registro de Acessos...";
inline constexpr const char *kLogTitle = "Registro de Acessos";
inline constexpr const char *kLogClientHint = "nome ou número do cliente";
inline constexpr const char *kLogFrom = "De";
inline constexpr const char *kLogTo = "Até";
inline constexpr const char *kLogFilter = "&Filtrar";
inline constexpr const char *kLogWhen = "Data e hora";
inline constexpr const char *kLogWho = "Pessoa";
inline constexpr const char *kLogClient = "Cliente";
inline constexpr const char *kLogWhat = "Acesso";
inline constexpr const char *kLogErased = "(excluído)";
inline constexpr const char *kLogCount = "acessos listados";
inline constexpr const char *kDatabaseTitle = "Configurar Banco de Dados";
inline constexpr const char *kDatabaseButton = "Configurar &Banco de Dados...";
inline constexpr const char *kOneSalon = "Um salão: arquivo SQLite neste computador ou numa pasta da rede";
inline constexpr const char *kChain = "Rede de salões: servidor PostgreSQL";
// The promise that an empty field means Clientes.db in the salon folder matches
// DatabaseSettings::Address, which falls back to DatabaseAddress::InSalon when the file text is
// blank.
inline constexpr const char *kFileLabel = "Arquivo (vazio: Clientes.db na pasta do salão):";
inline constexpr const char *kAddressLabel = "Endereço (postgresql://usuario@servidor/banco):";
inline constexpr const char *kCaLabel = "Certificado da rede (autoridade certificadora, .crt ou .pem):";
inline constexpr const char *kChoose = "Escolher...";
inline constexpr const char *kTest = "&Testar Conexão";
inline constexpr const char *kDetails = "Detalhes";
inline constexpr const char *kPasswordNote =
    "A senha não fica aqui: é pedida ao abrir Clientes e guardada no chaveiro da sessão, ou lida do "
    "arquivo ~/.pgpass do PostgreSQL (veja o README).";
inline constexpr const char *kChooseDatabase = "Arquivo de clientes";
inline constexpr const char *kChooseCa = "Certificado da rede";
inline constexpr const char *kCommandLineWins = "O programa foi aberto com --database: esta configuração "
                                                "vale a partir da próxima vez que ele for aberto sem "
                                                "essa opção.";
// Quotes the menu path and the kTest button by their visible text, with the & dropped, so renaming
// either caption means changing this sentence too.
inline constexpr const char *kSeeSettings =
    "Confira o endereço em Consulta > Configurar Banco de Dados e use "
    "\"Testar Conexão\" para ver os detalhes.";
inline constexpr const char *kBackupTitle = "Cópia de Segurança dos Clientes";
inline constexpr const char *kRestoreTitle = "Restaurar Cópia dos Clientes";
inline constexpr const char *kBackupWritten = "Cópia de segurança dos clientes gravada em";
// Carries the %1 and %2 markers, so whatever fills it must supply two values: per its wording the
// client count first and the place of the kept database second.
inline constexpr const char *kRestoreQuestion =
    "A cópia está inteira e tem %1 clientes. Restaurá-la substitui os clientes atuais; o banco atual fica "
    "guardado ao lado de %2. Continuar?";
inline constexpr const char *kRestored = "Cópia restaurada. O banco de dados anterior ficou guardado em";
inline constexpr const char *kPasswordPrompt =
    "Senha do banco de dados de clientes (fica guardada no chaveiro da sua sessão, nunca num arquivo):";
inline constexpr const char *kPasswordNotKept =
    "A senha não pôde ser guardada: esta sessão não tem um chaveiro. Ela será pedida de novo na próxima "
    "vez; para não digitá-la, guarde-a no arquivo de senhas ~/.pgpass (veja o README).";
inline constexpr const char *kSaved = "Cliente salvo:";
inline constexpr const char *kDiscardQuestion = "As alterações deste cliente não foram salvas. Descartar?";
// Promises that grams may be written with either a comma or a dot; the wording has to stay in step
// with how the grams are read. The message ends at a colon, ready for the offending row.
inline constexpr const char *kBadGrams =
    "As gramas da tonalidade precisam ser um número, como 15,5 ou 15.5. Corrija a linha:";
} // namespace ClientWindowMessages
