/*
 * Gives each outcome of the client store its user-facing wording, as UTF-8 C strings that
 * ClientStatus::Error and ClientStatus::ByDriver turn into QString with fromUtf8, so the source
 * must stay UTF-8 for the accented letters to survive. Being inline constexpr, each text has a
 * single definition however many files include the header. The store picks one text by the
 * ClientStatus code it returns, and anything specific (a path, the driver's own words) travels
 * beside the text in detail or driver, never inside it.
 */
#pragma once

// What the client store and its window tell the user, in Portuguese; the
// window passes each through the language file before showing it.
namespace ClientMessages {
// Returned by ClientStore::UpdateClient when the row still exists but its version no longer
// matches the one the record was read with.
inline constexpr const char *kConflict = "Este cliente foi alterado em outro computador";
// Follows a refused save: the typed fields stay in the form, and the next save is made against the
// other computer's version.
inline constexpr const char *kConflictKept =
    "Os seus dados continuam no formulário. Salve de novo para gravá-los sobre a outra alteração.";
// Used when the client row has vanished: by FindClient when no row comes back, by UpdateClient
// when neither id with version nor id alone matches, and by EraseClient when the delete touches no
// row.
inline constexpr const char *kGone = "Este cliente não existe mais no banco de dados.";
// For a consultation id that UpdateConsultation changed no row of, or that ConsultationFile found
// no row for.
inline constexpr const char *kConsultationGone = "Esta consulta não existe mais no banco de dados.";
// checkClient trims before testing, so a name made only of spaces also gets this.
inline constexpr const char *kNoName = "Informe o nome do cliente.";
// One text for every length limit, kMaxShortText and kMaxNote, on client and consultation fields
// alike.
inline constexpr const char *kTooLong = "O texto é longo demais para ser guardado.";
// StoreConsultation inserts only when the client row has consent = 1; when nothing is inserted but
// the client is still found, this is the answer.
inline constexpr const char *kNoConsent =
    "Sem o consentimento do cliente registrado, não é possível guardar fotos ou consultas.";
// UpdateClient refuses to clear consent while any consultation of the client is stored; the text
// points to erasing the client as the way out.
inline constexpr const char *kConsentInUse =
    "O consentimento não pode ser retirado enquanto houver consultas guardadas. "
    "Use \"Excluir Cliente\" para apagar tudo.";
// checkClient gives this when consent is true but the date is null or invalid.
inline constexpr const char *kConsentDate = "Informe a data em que o consentimento foi dado.";
// For SQLite BUSY or LOCKED, and for PostgreSQL serialization failure, deadlock or lock not
// available.
inline constexpr const char *kBusy =
    "O banco de dados de clientes está em uso por outro programa. Tente de novo.";
// SQLite READONLY or PostgreSQL state 25006; RecordAccess turns it into success on a SQLite file.
inline constexpr const char *kReadOnly =
    "O banco de dados de clientes não pode ser gravado (somente leitura).";
// SQLite CORRUPT or NOTADB; a file that is not a database meets it at the first read, in
// readVersion.
inline constexpr const char *kCorrupt = "O arquivo de clientes está danificado ou não é um banco de dados.";
// migrate returns this when the stored schema version exceeds ClientSchema::Latest(), with both
// numbers in the detail.
inline constexpr const char *kNewerSchema =
    "O banco de dados de clientes foi criado por uma versão mais nova do Quenda. Atualize o programa.";
// For PostgreSQL connection errors, an empty state, or states of class 08 and 57P; failure() also
// marks the connection broken so the next call reconnects.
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
// attach puts the missing Qt driver name, QSQLITE or QPSQL, in the detail.
inline constexpr const char *kNoDriver = "O suporte a este banco de dados não está instalado.";
// Also covers a SQLite file whose folder does not exist, a store that was never attached, and
// SQLITE_CANTOPEN.
inline constexpr const char *kCannotOpen = "Não foi possível abrir o banco de dados de clientes.";
// The fallback for any failure while writing; "nothing was changed" holds because write() rolls
// back, or the server drops the transaction with a broken connection.
inline constexpr const char *kWriteFailed =
    "Não foi possível gravar no banco de dados de clientes. Nada foi alterado.";
// The same fallback for statements that only read.
inline constexpr const char *kReadFailed = "Não foi possível ler o banco de dados de clientes.";
inline constexpr const char *kBadAddress = "Endereço de banco de dados inválido. Use "
                                           "postgresql://usuario@servidor/banco ou o caminho de um arquivo.";
inline constexpr const char *kPasswordInAddress =
    "A senha não pode ir no endereço do banco de dados: use o arquivo ~/.pgpass ou a variável PGPASSWORD.";
inline constexpr const char *kExportFailed = "Não foi possível gravar o arquivo de exportação.";
// Ends in a colon: ClientEraser puts the paths that stayed, one per line, in the detail.
inline constexpr const char *kEraseFileFailed = "Não foi possível apagar um arquivo deste cliente:";
inline constexpr const char *kNoClient = "Escolha um cliente primeiro.";
// PostgreSQL state 42501, a privilege or a row policy refusing a statement.
inline constexpr const char *kRefused = "Você não tem permissão para isso neste banco de dados de clientes.";
// ConsultationFile returns this before connecting when the role does not see photos.
inline constexpr const char *kRefusedPhotos =
    "A recepção não vê fotos nem fórmulas de coloração. Peça a um profissional do salão.";
// AddClient, UpdateClient, StoreConsultation and UpdateConsultation check MayEdit before touching
// the database.
inline constexpr const char *kRefusedEdit = "A recepção não pode alterar os dados dos clientes.";
// EraseClient's MayErase check.
inline constexpr const char *kRefusedErase = "Só o dono do salão pode excluir um cliente.";
inline constexpr const char *kRefusedExport = "Só o dono do salão pode exportar os dados de um cliente.";
// AccessLog's MayReadLog check.
inline constexpr const char *kRefusedLog = "Só o dono do salão pode ver o registro de acessos.";
// RecordAccess rewords any failure except a lost server or a busy database with this, keeping the
// original code and detail.
inline constexpr const char *kNotRecorded =
    "Não foi possível registrar este acesso no banco de dados de clientes, por isso ele não foi feito.";
inline constexpr const char *kWrongHostName =
    "O certificado do servidor não é do endereço informado. Confira o nome do servidor nas configurações do "
    "banco de dados; a conexão não foi feita.";
inline constexpr const char *kNoCaFile =
    "Falta o certificado da rede (arquivo da autoridade certificadora). Escolha-o em \"Configurar Banco de "
    "Dados\".";
inline constexpr const char *kUntrustedCertificate =
    "O certificado do servidor não foi assinado pela autoridade certificadora da rede. A conexão não foi "
    "feita, "
    "para que ninguém no caminho leia os dados dos clientes.";
inline constexpr const char *kNoTlsOnServer =
    "O servidor do banco de dados não aceita conexões criptografadas. Peça ao responsável que ative o SSL.";
inline constexpr const char *kLoginRefused =
    "O servidor recusou a entrada: confira o usuário e a senha do banco de dados de clientes.";
inline constexpr const char *kNoDatabaseThere = "O banco de dados informado não existe neste servidor.";
// Probe returns this as NotFound for a SQLite file that does not exist, before anything could
// create it.
inline constexpr const char *kNotYetMade =
    "O arquivo de clientes ainda não existe; ele será criado quando a janela Clientes for aberta.";
inline constexpr const char *kConnected = "Conexão bem-sucedida. Entraria como";
inline constexpr const char *kEmptyDatabase =
    "O banco ainda está vazio: as tabelas serão criadas quando a janela Clientes for aberta.";
inline constexpr const char *kEncrypted =
    "A conexão é criptografada e o certificado do servidor foi conferido.";
// CopyInto refuses a server database with this; only a SQLite file is copied, with VACUUM INTO.
inline constexpr const char *kBackupServer =
    "A cópia de segurança de um servidor PostgreSQL é feita no servidor, com pg_dump (veja o README).";
inline constexpr const char *kBackupOverItself =
    "A cópia não pode ser gravada sobre o próprio banco de dados.";
inline constexpr const char *kBackupFailed = "Não foi possível gravar a cópia de segurança.";
inline constexpr const char *kNotACopy =
    "Este arquivo não é uma cópia de segurança inteira dos clientes. Nada foi alterado.";
inline constexpr const char *kRestoreFailed =
    "Não foi possível restaurar a cópia. O banco de dados de clientes continua como estava.";
inline constexpr const char *kEverySalon = "todos os salões";
inline constexpr const char *kSingleMay = "Pode ver, alterar, exportar e excluir todos os clientes.";
// This and the next two describe the three roles readAccess derives from membership in dono,
// profissional and recepção, a superuser counting as owner.
inline constexpr const char *kOwnerMay = "Dono: vê os clientes de todos os salões, com fotos e fórmulas; "
                                         "exporta, exclui e vê o registro de acessos.";
inline constexpr const char *kProfessionalMay =
    "Profissional: vê e altera os clientes dos seus salões, com fotos e fórmulas; não exporta nem exclui.";
// Matches what the store returns to reception: blank e-mail and notes, and consultation dates
// without notes, looks or file.
inline constexpr const char *kReceptionMay =
    "Recepção: vê nomes, telefones e datas das consultas dos clientes dos seus salões; "
    "não vê fotos nem fórmulas e não altera nada.";
} // namespace ClientMessages
