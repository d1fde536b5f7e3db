// zuno-cli: encrypts files into .kry files and decrypts them again, with
// the same key and file format as the desktop program.
#include "commands.h"
#include "exit_codes.h"
#include "password.h"
#include "report.h"
#include "terminal.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage = R"(Použití (usage):
  zuno-cli encrypt [--password-file SOUBOR] SOUBOR...
  zuno-cli decrypt [--password-file SOUBOR] SOUBOR...
  zuno-cli --help | --version

  encrypt   zašifruje každý SOUBOR do SOUBOR.kry
            (encrypts each FILE into FILE.kry)
  decrypt   dešifruje každý soubor .kry vedle něj: dopis.txt.kry -> dopis.txt.dec,
            dopis.kry -> dopis.dec, dopis -> dopis.enk.dec
            (decrypts each .kry file into a .dec file beside it)
  Existující výstupní soubor se bez ptaní nahradí (an existing output is replaced).

Heslo (password):
  bez volby se čte z terminálu bez zobrazení; encrypt se ptá dvakrát
  (read from the terminal with echo off; encrypt asks twice)
  --password-file SOUBOR   první řádek souboru bez konce řádku, "-" = standardní vstup
                           (the first line of the file; "-" reads standard input)

Návratové kódy (exit status):
  0    vše proběhlo (every file went through)
  1    soubor nelze otevřít (a file could not be opened)
  2    nesprávné heslo, nebo soubor kratší než 16 bajtů
       (wrong password, or a file shorter than 16 bytes)
  3    nekompletní soubor, celé bloky jsou zapsány
       (incomplete file; its whole blocks are written)
  4    výstup se nepodařilo zapsat celý (the output could not be written completely)
  6    soubor není textový, formát .kry by jej poškodil; použijte --format age
       (refused: .kry cannot hold this file (not text); use --format age)
  64   chybné použití: neznámá volba, chybí soubor, hesla se neshodují, heslo
       s nepoužitelnými znaky, heslo nelze zadat
       (wrong usage, password mismatch or unusable password)
  Při více souborech platí kód první chyby; ostatní soubory se přesto zpracují.
  (With several files the first failure's code counts; the rest are still processed.)
)";

constexpr std::string_view kUsageHint = "Neznámá volba! Nápověda: zuno-cli --help";

void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

struct Arguments {
    Command command = Command::Encrypt;
    std::string passwordFile;
    std::vector<std::string> files;
};

// False when the run ends here with exitCode (help, or wrong usage).
bool parseArguments(int argc, char** argv, Arguments& args, int& exitCode) {
    const std::string_view verb = argv[1];
    if (verb == "encrypt" || verb == "decrypt") {
        args.command = verb == "encrypt" ? Command::Encrypt : Command::Decrypt;
    } else {
        reportError(verb, "Neznámý příkaz! Nápověda: zuno-cli --help");
        exitCode = exitUsage;
        return false;
    }
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            args.files.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            print(stdout, kUsage);
            exitCode = exitOk;
            return false;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--password-file") {
            if (i + 1 == argc) {
                reportError(arg, "Chybí jméno souboru s heslem! Nápověda: zuno-cli --help");
                exitCode = exitUsage;
                return false;
            }
            args.passwordFile = argv[++i];
        } else if (arg.rfind("--password-file=", 0) == 0 && arg.size() > 16) {
            args.passwordFile = arg.substr(16);
        } else {
            reportError(arg, kUsageHint);
            exitCode = exitUsage;
            return false;
        }
    }
    if (args.files.empty()) {
        reportError({}, "Chybí soubor! Nápověda: zuno-cli --help");
        exitCode = exitUsage;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    prepareConsole();
    if (argc < 2) {
        print(stderr, kUsage);
        return exitUsage;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        print(stdout, kUsage);
        return exitOk;
    }
    if (first == "--version") {
        print(stdout, "zuno-cli " ZUNO_VERSION "\n");
        return exitOk;
    }
    Arguments args;
    int exitCode = exitOk;
    if (!parseArguments(argc, argv, args, exitCode)) {
        return exitCode;
    }
    const KeyResult key = obtainKey(args.passwordFile, args.command == Command::Encrypt);
    if (!key.key) {
        return key.exitCode;
    }
    return runCommand(args.command, *key.key, args.files);
}
