// zuno-cli: encrypts files into age files or, when asked, .kry files (the
// desktop program's old format and key), decrypts either, and moves .kry
// files into age.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/inputs.h"
#include "cli/key_sources.h"
#include "cli/keygen.h"
#include "cli/password.h"
#include "cli/report.h"
#include "cli/running.h"
#include "cli/terminal.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text is a raw literal, so line breaks and quotes print as they stand, and a closing
// parenthesis directly before a double quote would end it early. Exit codes, limits and defaults
// are typed in by hand here, so a change to exit_codes.h or to the work factor limits must be
// repeated in the text, in both languages.
constexpr std::string_view kUsage = R"(Použití (usage):
  zuno-cli encrypt [--format age|kry] [--work-factor N] [--armor]
                   [--password-file SOUBOR] [-o VÝSTUP] [-q] SOUBOR...
  zuno-cli encrypt (-r KLÍČ | -R SOUBOR-KLÍČŮ)... [--armor] [-o VÝSTUP] [-q]
                   SOUBOR...
  zuno-cli decrypt [-i SOUBOR-KLÍČŮ]... [--password-file SOUBOR] [-o VÝSTUP] [-q]
                   SOUBOR...
  zuno-cli upgrade [--remove] [-r KLÍČ | -R SOUBOR-KLÍČŮ]... [--password-file SOUBOR]
                   [-o VÝSTUP] [-q] SOUBOR.kry...
  zuno-cli keygen [--x25519] [-o SOUBOR]
  zuno-cli keygen -y [--password-file SOUBOR] [-o VÝSTUP] [SOUBOR]
  zuno-cli --help | --version

  encrypt   zašifruje každý SOUBOR heslem do SOUBOR.age (formát age, scrypt
            2^18); --format kry zapíše SOUBOR.kry pro starší verze, který
            chrání málo: klíčem je otisk hesla v jeho hlavičce (encrypts each
            FILE with a passphrase into FILE.age; --format kry writes the old
            FILE.kry, whose header is its own key)
            --work-factor N   scrypt 2^N, 10 až 22 (32bitová verze do 20), výchozí 18
                              (10 to 22, the 32-bit build up to 20; default 18)
            --armor           age jako text PEM (age as PEM text)
            -r, --recipient KLÍČ    pro veřejný klíč místo hesla, i víckrát: age1pq1...
                                    (post-kvantový), age1... (X25519), age1tag1...,
                                    age1tagpq1... (hardwarové), nebo řádek ssh
                                    "ssh-ed25519 AAAA..." či "ssh-rsa AAAA..." jako
                                    v authorized_keys; post-kvantový klíč nejde
                                    spojit s klasickým ani ssh (exit 64) (for the
                                    public key instead of a password, age1... or
                                    an ssh one; a post-quantum key is not mixed
                                    with a classic one)
            -R, --recipients-file SOUBOR
                                    pro každý klíč ze souboru (age1... i ssh, třeba
                                    id_ed25519.pub), "-" = standardní vstup
                                    (for every key in the file)
            s -r/-R se heslo neptá, píše se age; --password-file, --format kry a
            --work-factor k tomu nepatří (no password is asked, age is written)
  decrypt   dešifruje každý soubor .kry nebo age vedle něj (formát se pozná
            podle začátku souboru): dopis.txt.kry -> dopis.txt.dec,
            dopis.kry -> dopis.dec, dopis -> dopis.enk.dec
            (decrypts each .kry or age file into a .dec file beside it)
            -i, --identity SOUBOR   soukromé klíče (jako od age-keygen) nebo klíč
                                    ssh (id_ed25519, id_rsa od ssh-keygen), i
                                    víckrát; otevře jen soubory age pro klíč, heslo
                                    se neptá; soubor klíčů zašifrovaný heslem (age
                                    -p) se otevře heslem z terminálu či
                                    --password-file, klíč ssh chráněný heslem také,
                                    jen je-li soubor pro něj (identity files or ssh
                                    private keys, also several; only files for a
                                    key open; one under a passphrase asks it, an
                                    ssh key only for a file made for it)
  upgrade   převede soubor .kry do formátu age: dopis.txt.kry -> dopis.txt.age;
            text se nikdy nezapíše na disk; --remove smaže .kry po ověření
            (moves a .kry file into an age file; --remove deletes the .kry
            once the age file has been read back and verified)
            -r, -R   soubor age pro klíče; heslo .kry se stále ověří
                     (an age file for the keys; the .kry password still checks)
  keygen    vytvoří nový post-kvantový klíč (ML-KEM-768 + X25519) jako age-keygen:
            do SOUBORU (nový, čitelný jen pro vlastníka; existující se
            nepřepíše) nebo na standardní výstup; veřejný klíč vypíše na
            standardní chybový výstup (a new post-quantum key as age-keygen
            makes it, into a new FILE only its owner can read, or to standard
            output; "Public key: age1pq1..." goes to standard error)
            --x25519   klasický klíč X25519 (age1...) pro starší age (a classic
                       X25519 key, for age before 1.3)
            -y   vypíše veřejné klíče soukromých klíčů ze SOUBORU nebo ze
                 standardního vstupu (prints the public keys of the identities
                 in FILE or standard input)

  Jména souborů se nejdřív doplní na úplná (aktuální složka, "." a ".." podle
  textu), jako je dává okenní program, a teprve z nich vzniknou jména výstupů
  (names are made absolute first, as the windowed program's dialog gives them,
  then the output rules run: in a folder a.b, "decrypt dopis" writes a.dec).
  Ve Windows zuno-cli samo rozvine * a ? v posledním členu jména na soubory
  (seřazené), jméno v uvozovkách ponechá (in Windows zuno-cli expands * and ?
  in a name's last part into the files, sorted; a quoted name stays as it is).
  Existující výstupní soubor se bez ptaní nahradí a ponechá si svá práva; nový
  dostane práva vstupu, jako u cp (an existing output is replaced and keeps its
  mode; a new one gets the input's permission bits, as cp gives them). Výstup,
  který už v tomto běhu vznikl, se znovu nepřepíše (exit 1) (an output this run
  has already written is not replaced by a later file of the run).

Volby (options):
  -o, --output VÝSTUP   výstup jediného SOUBORU místo jména podle pravidla;
                        "-" = standardní výstup (the one FILE's output instead
                        of the rule's name; "-" writes standard output)
  -q, --quiet           bez řádku s průběhem; chyby se vypíší vždy
                        (no progress line; errors still print)
  SOUBOR "-"            čte standardní vstup a bez -o píše na standardní výstup;
                        výstup pak teče průběžně, nepřejmenuje se na místo, a po
                        chybě zůstane, co už vyšlo (reads standard input and,
                        without -o, writes standard output: the output is then
                        streamed, not renamed into place, and a failure leaves
                        what already went out)
  Průběh (procenta, rychlost, zbývající čas) se ukazuje na standardním chybovém
  výstupu, je-li to terminál a TERM není dumb, u práce nad 64 MiB
  (progress shows on standard error when it is a terminal and TERM is not dumb).

Heslo (password):
  bez volby se čte z terminálu (/dev/tty, ve Windows z konzole) bez zobrazení,
  ať je standardní vstup cokoli; encrypt se ptá dvakrát (read from the terminal
  with echo off, whatever standard input is; encrypt asks twice)
  --password-file SOUBOR   první řádek souboru bez konce řádku, BOM UTF-8 na
                           začátku se vynechá; "-" = standardní vstup
                           (the first line of the file, a UTF-8 BOM dropped;
                           "-" reads standard input)
  encrypt a upgrade nepřijmou prázdné heslo, decrypt ano (pro staré soubory);
  heslo delší než 4096 bajtů se odmítne, z terminálu delší než 4095, a soubor
  s heslem mimo UTF-8 a Windows-1250 také (encrypt and upgrade refuse an empty
  password, decrypt takes it for old files; a password over 4096 bytes is
  refused, typed over 4095, and so is a password file in neither UTF-8 nor
  Windows-1250)

Návratové kódy (exit status):
  0    vše proběhlo (every file went through)
  1    soubor nelze otevřít nebo výstup vytvořit (s důvodem v závorce), nebo výstup
       už v tomto běhu vznikl (a file could not be opened or an output created,
       the reason in parentheses; or this run has already written that output)
  2    nesprávné heslo, soubor .kry kratší než 16 bajtů, soubor age pro klíč, žádný
       z klíčů -i soubor neotevře, nebo s -i soubor pro heslo (wrong password, a
       .kry shorter than 16 bytes, an age file for a key, no identity matched, or
       with -i a file made for a password)
  3    nekompletní soubor, celé bloky jsou zapsány
       (incomplete file; its whole blocks are written)
  4    výstup se nepodařilo zapsat celý (the output could not be written completely)
  5    soubor age je poškozený nebo změněný (the age file is damaged or altered)
  6    soubor není textový, formát .kry by jej poškodil; použijte --format age
       (refused: .kry cannot hold this file (not text); use --format age)
  64   chybné použití: neznámá volba, chybí soubor, -o u více souborů, "-" jako
       heslo i soubor, hesla se neshodují, prázdné heslo pro encrypt či upgrade,
       heslo delší než 4096 bajtů (z terminálu 4095), soubor s heslem mimo
       UTF-8 a Windows-1250, heslo s nepoužitelnými znaky, heslo nelze zadat,
       chybný klíč (soubor:řádek), příjemců víc, než pojme hlavička 64 MiB,
       post-kvantový klíč spolu s klasickým
       (wrong usage, -o with several files, "-" for both password and file,
       password mismatch, an empty password to encrypt, a password over 4096
       bytes (typed: 4095), a password file in neither UTF-8 nor Windows-1250,
       an unusable password, no terminal to ask on, a malformed key, named
       with its file and line, more recipients than a 64 MiB header holds,
       or a post-quantum key beside a classic one)
  Při více souborech platí kód první chyby; ostatní soubory se přesto zpracují.
  (With several files the first failure's code counts; the rest are still processed.)
  SIGINT, SIGTERM a SIGHUP (Ctrl+C) smažou dočasný soubor běhu a program skončí
  tím signálem (remove the run's temporary file; the program ends by the signal).
)";

// Written by length, because a string_view does not promise a terminating zero.
void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// What parseArguments gathers for the run. The Given flags record what was typed, which the values
// cannot show: decrypt --format age must be refused even if age is the value already held.
// workFactorGiven stands apart from ageOptionGiven because --armor may go with recipients, while a
// work factor may not.
struct Arguments {
    Command command = Command::Encrypt;
    RunOptions options;
    std::string passwordFile;
    std::vector<std::string> files;
    KeyArguments keys;
    bool formatGiven = false;
    bool ageOptionGiven = false;
    bool workFactorGiven = false;
    bool outputGiven = false;
};

// Returns false so that a parser can tell the error and end the run in one return statement.
bool usageError(std::string_view subject, std::string_view message, int& exitCode) {
    reportError(subject, message);
    exitCode = exitUsage;
    return false;
}

// Nothing for text that is not a plain number within the limits. With at most two characters, all
// of them digits, std::stoi can neither throw nor overflow: 18 is converted and then checked
// against the range, while 018 fails on length and +9 on its sign.
std::optional<int> workFactorOf(const std::string& text) {
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < age::kMinWorkFactor || value > age::kMaxWorkFactor) {
        return std::nullopt;
    }
    return value;
}

// An option's value, given as "--name VALUE" or "--name=VALUE".
bool optionValue(const std::vector<Argument>& argv, size_t& i, std::string_view name,
                 std::string& value) {
    // The argument must already be known to be the bare name or the name with an equals sign,
    // because the last step below cuts by length without looking.
    const std::string_view arg = argv[i].text;
    if (arg == name) {
        if (i + 1 == argv.size()) {
            return false;
        }
        // Moves the caller's index onto the value, so the loop in parseArguments does not take it
        // for a file or an option. The value is taken whatever it looks like, even with a leading
        // dash.
        value = argv[++i].text;
        return true;
    }
    // For --format=kry the name has 8 characters, so the cut at 9 leaves kry.
    value = std::string(arg.substr(name.size() + 1));
    return true;
}

bool isOption(std::string_view arg, std::string_view name) {
    // Something must follow the equals sign: --format= has 9 characters, which is not more than 8
    // + 1, so it does not match and ends as an unknown option. --formats does not match either, as
    // its ninth character is no equals sign.
    return arg == name ||
           (arg.starts_with(name) && arg.size() > name.size() + 1 && arg[name.size()] == '=');
}

// One option into args; false when the run ends here with exitCode.
bool parseOption(const std::vector<Argument>& argv, size_t& i, Arguments& args, int& exitCode) {
    const std::string arg = argv[i].text;
    std::string value;
    if (arg == "--help" || arg == "-h") {
        print(stdout, kUsage);
        // Help ends the run but is no failure, so false comes with exitOk here.
        exitCode = exitOk;
        return false;
    }
    if (isOption(arg, "--password-file")) {
        if (!optionValue(argv, i, "--password-file", args.passwordFile)) {
            return usageError(arg, msg::kNoPasswordFile, exitCode);
        }
    } else if (isOption(arg, "--format")) {
        // The value is checked before anything is stored, so past this point it is either kry or
        // age and the single comparison below covers both.
        if (!optionValue(argv, i, "--format", value) || (value != "kry" && value != "age")) {
            return usageError(arg, msg::kBadFormat, exitCode);
        }
        args.options.format = value == "age" ? WrittenFormat::Age : WrittenFormat::Kry;
        args.formatGiven = true;
    } else if (isOption(arg, "--work-factor")) {
        const auto factor =
            optionValue(argv, i, "--work-factor", value) ? workFactorOf(value) : std::nullopt;
        // A missing value and one out of range end alike, since both leave factor empty. The upper
        // limit in the message comes from the constant, as it can differ between builds.
        if (!factor) {
            return usageError(
                arg, std::string(msg::kWorkFactorRange) + std::to_string(age::kMaxWorkFactor) + "!",
                exitCode);
        }
        args.options.age.workFactor = *factor;
        args.ageOptionGiven = true;
        args.workFactorGiven = true;
    } else if (arg == "--armor") {
        args.options.age.armor = true;
        args.ageOptionGiven = true;
    } else if (arg.starts_with("-o") || arg == "--output" || arg.starts_with("--output=")) {
        // Three forms arrive here: -oout.age is attached and loses its first 2 characters, while
        // -o out.age and --output=out.age go through optionValue.
        const bool attached = arg.starts_with("-o") && arg.size() > 2; // -oVÝSTUP
        if (attached) {
            value = arg.substr(2);
        } else if (!optionValue(argv, i, arg == "-o" ? "-o" : "--output", value)) {
            return usageError(arg, msg::kNoOutputName, exitCode);
        }
        // Catches --output= and an empty argument after -o. The branch matches --output= by its
        // prefix, not through isOption, so the user hears of a missing name, not of an unknown
        // option.
        if (value.empty()) {
            return usageError(arg, msg::kNoOutputName, exitCode);
        }
        args.options.output = value;
        args.outputGiven = true;
    } else if (arg == "-r" || isOption(arg, "--recipient")) {
        if (!optionValue(argv, i, arg == "-r" ? "-r" : "--recipient", value)) {
            return usageError(arg, msg::kNoKey, exitCode);
        }
        // Keys add up when the option is repeated, in the order given, whereas a repeated --format
        // or -o replaces the earlier value.
        args.keys.recipients.push_back(value);
    } else if (arg == "-R" || isOption(arg, "--recipients-file")) {
        if (!optionValue(argv, i, arg == "-R" ? "-R" : "--recipients-file", value)) {
            return usageError(arg, msg::kNoKey, exitCode);
        }
        args.keys.recipientFiles.push_back(value);
    } else if (arg == "-i" || isOption(arg, "--identity")) {
        if (!optionValue(argv, i, arg == "-i" ? "-i" : "--identity", value)) {
            return usageError(arg, msg::kNoKey, exitCode);
        }
        args.keys.identityFiles.push_back(value);
    } else if (arg == "-q" || arg == "--quiet") {
        args.options.quiet = true;
    } else if (arg == "--remove" && args.command == Command::Upgrade) {
        // Depends on the command being set before the options are parsed. With encrypt or decrypt
        // the condition fails and --remove is told as an unknown option.
        args.options.remove = true;
    } else {
        return usageError(arg, msg::kUnknownOption, exitCode);
    }
    return true;
}

// A file argument, or on Windows the files its pattern matches.
void addFiles(const Argument& arg, std::vector<std::string>& files) {
    if (!arg.wildcard) {
        files.push_back(arg.text);
        return;
    }
    // One pattern can add several names, so later checks must count files, not arguments.
    for (std::string& name : expandWildcard(arg.text)) {
        files.push_back(std::move(name));
    }
}

// Recipients for encrypt and upgrade, identities for decrypt; encrypt
// for keys writes age and asks no password. False with exitCode set.
bool keysFit(Arguments& args, int& exitCode) {
    const bool forKeys = args.keys.anyRecipient();
    if ((forKeys && args.command == Command::Decrypt) ||
        (!args.keys.identityFiles.empty() && args.command != Command::Decrypt)) {
        return usageError({}, msg::kKeysMisplaced, exitCode);
    }
    // upgrade stops here even with recipients: it still needs the .kry password, so
    // --password-file stays allowed for it.
    if (!forKeys || args.command != Command::Encrypt) {
        return true;
    }
    // Only a format the user typed counts as a conflict; one merely held as a default is replaced
    // below.
    if ((args.formatGiven && args.options.format == WrittenFormat::Kry) ||
        !args.passwordFile.empty() || args.workFactorGiven) {
        return usageError({}, msg::kKeysWithPassword, exitCode);
    }
    // Set outright, because parseArguments and the choice of password look at this field next and
    // must see age for a run with recipients.
    args.options.format = WrittenFormat::Age;
    return true;
}

// False when the run ends here with exitCode (help, or wrong usage).
bool parseArguments(const std::vector<Argument>& argv, Arguments& args, int& exitCode) {
    // argv must not be empty; main has dealt with that case. The verb comes first because
    // parseOption and the checks below depend on the command.
    const std::string_view verb = argv[0].text;
    if (verb == "encrypt") {
        args.command = Command::Encrypt;
    } else if (verb == "decrypt") {
        args.command = Command::Decrypt;
    } else if (verb == "upgrade") {
        args.command = Command::Upgrade;
    } else {
        return usageError(verb, msg::kUnknownCommand, exitCode);
    }
    // After "--" each argument is a file, so encrypt -- -q encrypts a file named -q. A lone "-" is
    // a file in either state, standing for standard input.
    bool optionsEnded = false;
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i].text;
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            addFiles(argv[i], args.files);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (!parseOption(argv, i, args, exitCode)) {
            return false;
        }
    }
    // Must come before the format checks, as it may change the format to age.
    if (!keysFit(args, exitCode)) {
        return false;
    }
    // The format and its settings belong to encryption only.
    const bool encryptsAge =
        args.command == Command::Encrypt && args.options.format == WrittenFormat::Age;
    // Refuses decrypt --format age by the first half, and encrypt --format kry --armor or upgrade
    // --armor by the second.
    if ((args.formatGiven && args.command != Command::Encrypt) ||
        (args.ageOptionGiven && !encryptsAge)) {
        return usageError({}, msg::kAgeOptionsMisplaced, exitCode);
    }
    if (args.files.empty()) {
        return usageError({}, msg::kNoFile, exitCode);
    }
    // Counted after wildcards were expanded, so a single pattern that matches two files is refused
    // together with -o.
    if (args.outputGiven && args.files.size() > 1) {
        return usageError({}, msg::kOutputForOne, exitCode);
    }
    const bool readsStdin =
        std::find(args.files.begin(), args.files.end(), kStandardStream) != args.files.end();
    // Adds up the separate readers of standard input: encrypt - --password-file - gives 1 + 1 = 2
    // and is refused, because whichever read first would leave nothing for the other.
    const size_t stdinUses = size_t(readsStdin) + size_t(args.passwordFile == kStandardStream) +
                             args.keys.standardInputs();
    if (stdinUses > 1) {
        return usageError({}, msg::kStdinTwice, exitCode);
    }
    // The .kry goes only once its age file on disk reads back.
    if (args.options.remove && (readsStdin || args.options.output == kStandardStream)) {
        return usageError({}, msg::kRemoveNeedsFiles, exitCode);
    }
    // Ciphertext in binary would only garble a terminal, as age refuses too.
    const bool toStdout =
        args.options.output == kStandardStream || (readsStdin && !args.outputGiven);
    // Upgrade counts as binary without a look at armor, since --armor has already been refused for
    // it. Encryption is text only as armored age, and decryption is not held back, as its output
    // is the user's own content.
    const bool binary = args.command == Command::Upgrade ||
                        (args.command == Command::Encrypt &&
                         !(args.options.format == WrittenFormat::Age && args.options.age.armor));
    // The terminal is asked about last, so the same output redirected to a file or a pipe goes
    // through.
    if (toStdout && binary && stdoutIsTerminal()) {
        return usageError({}, msg::kBinaryToTerminal, exitCode);
    }
    return true;
}

// There is no default label, so a compiler that checks switches over enums can point here when a
// command is added. Decrypt leaves the switch to reach the final return, which also gives the
// function a value on every path.
PasswordUse passwordUseOf(Command command) {
    switch (command) {
    case Command::Encrypt:
        return PasswordUse::Encrypt;
    case Command::Upgrade:
        return PasswordUse::Upgrade;
    case Command::Decrypt:
        break;
    }
    return PasswordUse::Decrypt;
}

// The keys or the password, then the files.
int runWithSecret(Arguments& args) {
    int exitCode = exitOk;
    // Keys are read first because they decide whether a password is needed at all. passwordFile
    // goes along for identity files that are themselves sealed by a passphrase.
    if (!readKeys(args.keys, args.passwordFile, args.options.recipients, args.options.identities,
                  exitCode)) {
        return exitCode;
    }
    // Keys stand for the password, but a .kry still needs its own to open.
    if (!args.options.identities.empty() ||
        (!args.options.recipients.empty() && args.command == Command::Encrypt)) {
        return runCommand(args.command, args.options, Secret{}, args.files);
    }
    const SecretResult secret = obtainSecret(args.passwordFile, passwordUseOf(args.command));
    // An absent secret means there is nothing to run with, and its exit status is passed on before
    // any file is touched.
    if (!secret.secret) {
        return secret.exitCode;
    }
    // A .kry key must exist before any file is written; an age passphrase
    // may hold any character, and decryption tells per file.
    const bool needsKryKey =
        args.command == Command::Upgrade ||
        (args.command == Command::Encrypt && args.options.format == WrittenFormat::Kry);
    // Only whether a key can be made matters here; the whole secret is handed on to runCommand.
    // Testing it once up front ends the run with a single message, before any of the files is
    // processed.
    if (needsKryKey && !kryKeyOf(*secret.secret)) {
        reportError({}, msg::kBadCharacters);
        return exitUsage;
    }
    return runCommand(args.command, args.options, *secret.secret, args.files);
}

} // namespace

int main(int argc, char** argv) {
    announceRunning();
    prepareConsole();
    handleEndingSignals();
    const std::vector<Argument> arguments = programArguments(argc, argv);
    // The list starts with the verb, not the program's name, so an empty one means nothing was
    // typed. The usage then goes to standard error with a failing status, unlike --help, which
    // prints it to standard output.
    if (arguments.empty()) {
        print(stderr, kUsage);
        return exitUsage;
    }
    const std::string_view first = arguments[0].text;
    if (first == "--help" || first == "-h") {
        print(stdout, kUsage);
        return exitOk;
    }
    if (first == "--version") {
        // ZUNO_VERSION must be a macro that gives a string literal, because the three pieces are
        // joined at compile time.
        print(stdout, "zuno-cli " ZUNO_VERSION "\n");
        return exitOk;
    }
    // keygen has its own options and parser, so it must branch off before parseArguments, which
    // would refuse the verb as unknown.
    if (first == "keygen") {
        return runKeygen(arguments);
    }
    Arguments args;
    int exitCode = exitOk;
    if (!parseArguments(arguments, args, exitCode)) {
        return exitCode;
    }
    // Before any password or key file is read.
    const int openFailure = keepOpenableInputs(args.files);
    // parseArguments has refused an empty list, so an empty one here means that every input failed
    // to open. The run ends without asking for a password that nothing would use.
    if (args.files.empty()) {
        return openFailure;
    }
    const int ran = runWithSecret(args);
    // An input that would not open was told first, so its status wins: with one name missing and
    // another file under a wrong password the run gives 1, not 2. If all the remaining files
    // succeed, it still gives 1.
    return openFailure != exitOk ? openFailure : ran;
}
