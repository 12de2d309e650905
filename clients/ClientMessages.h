#pragma once

// What the client store and its window tell the user, in Portuguese; the
// window passes each through the language file before showing it.
namespace ClientMessages {
inline constexpr const char *kConflict = "Este cliente foi alterado em outro computador";
inline constexpr const char *kConflictKept =
    "Os seus dados continuam no formulário. Salve de novo para gravá-los sobre a outra alteração.";
inline constexpr const char *kGone = "Este cliente não existe mais no banco de dados.";
inline constexpr const char *kConsultationGone = "Esta consulta não existe mais no banco de dados.";
inline constexpr const char *kNoName = "Informe o nome do cliente.";
inline constexpr const char *kTooLong = "O texto é longo demais para ser guardado.";
inline constexpr const char *kNoConsent =
    "Sem o consentimento do cliente registrado, não é possível guardar fotos ou consultas.";
inline constexpr const char *kConsentInUse =
    "O consentimento não pode ser retirado enquanto houver consultas guardadas. "
    "Use \"Excluir Cliente\" para apagar tudo.";
inline constexpr const char *kConsentDate = "Informe a data em que o consentimento foi dado.";
inline constexpr const char *kBusy =
    "O banco de dados de clientes está em uso por outro programa. Tente de novo.";
inline constexpr const char *kReadOnly =
    "O banco de dados de clientes não pode ser gravado (somente leitura).";
inline constexpr const char *kCorrupt = "O arquivo de clientes está danificado ou não é um banco de dados.";
inline constexpr const char *kNewerSchema =
    "O banco de dados de clientes foi criado por uma versão mais nova do Quenda. Atualize o programa.";
inline constexpr const char *kNoServer =
    "Não foi possível falar com o servidor do banco de dados de clientes.";
inline constexpr const char *kLoginPassword =
    "O servidor do banco de dados de clientes recusou a senha. Confira o arquivo ~/.pgpass ou a variável "
    "PGPASSWORD.";
inline constexpr const char *kLoginNoPassword =
    "O servidor do banco de dados de clientes pede uma senha: informe-a no arquivo ~/.pgpass ou na variável "
    "PGPASSWORD.";
inline constexpr const char *kLoginNoUser =
    "O servidor do banco de dados de clientes não conhece este usuário. Confira o endereço do banco.";
inline constexpr const char *kLoginNoDatabase =
    "Este banco de dados de clientes não existe no servidor. Confira o endereço do banco.";
inline constexpr const char *kLoginNotAllowed =
    "O servidor do banco de dados de clientes não aceita a entrada deste usuário ou deste computador.";
inline constexpr const char *kLoginNoSlot =
    "O servidor do banco de dados de clientes está com todas as conexões em uso. Tente de novo em instantes.";
inline constexpr const char *kLoginStarting =
    "O servidor do banco de dados de clientes está iniciando ou parando. Tente de novo em instantes.";
inline constexpr const char *kNoDriver = "O suporte a este banco de dados não está instalado.";
inline constexpr const char *kCannotOpen = "Não foi possível abrir o banco de dados de clientes.";
inline constexpr const char *kWriteFailed =
    "Não foi possível gravar no banco de dados de clientes. Nada foi alterado.";
inline constexpr const char *kReadFailed = "Não foi possível ler o banco de dados de clientes.";
inline constexpr const char *kBadAddress = "Endereço de banco de dados inválido. Use "
                                           "postgresql://usuario@servidor/banco ou o caminho de um arquivo.";
inline constexpr const char *kPasswordInAddress =
    "A senha não pode ir no endereço do banco de dados: use o arquivo ~/.pgpass ou a variável PGPASSWORD.";
inline constexpr const char *kExportFailed = "Não foi possível gravar o arquivo de exportação.";
inline constexpr const char *kEraseFileFailed = "Não foi possível apagar um arquivo deste cliente:";
inline constexpr const char *kNoClient = "Escolha um cliente primeiro.";
} // namespace ClientMessages
