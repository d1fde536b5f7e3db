/*
 * Turns key kinds and key errors into Czech phrases, each a fragment that a caller sets into a
 * longer message. The fixed phrases are views of string literals, so they stay valid for the whole
 * run, while phrases that carry a name from the problem are built as owned strings. Only
 * mixedKindsMessage gives a whole sentence, and it takes its key names from keyKindName. The
 * literals are plain ones, not cz texts, so they have no Windows-1250 form.
 */
#include "czech/key_texts.h"

namespace czech {

// A kind as the mixing message names it.
std::string_view keyKindName(age::KeyKind kind) {
    switch (kind) {
    case age::KeyKind::X25519:
        return "X25519 (age1...)";
    case age::KeyKind::PostQuantum:
        return "post-kvantový ML-KEM-768 + X25519 (age1pq1...)";
    case age::KeyKind::Tag:
        return "hardwarový P-256 (age1tag1...)";
    case age::KeyKind::TagPq:
        return "hardwarový post-kvantový ML-KEM-768 + P-256 (age1tagpq1...)";
    case age::KeyKind::SshEd25519:
        return "ssh-ed25519";
    case age::KeyKind::SshRsa:
        return "ssh-rsa";
    }
    // Reached only by a value that matches no case. The view is then empty, and a sentence built
    // on it has a gap where the name belongs.
    return {};
}

// Why, in the words that follow the message.
std::string_view keyReasonOf(age::KeyError error, bool identity) {
    switch (error) {
    case age::KeyError::BadCharacter:
        return "nepovolený znak";
    case age::KeyError::MixedCase:
        return "smíšená velká a malá písmena";
    case age::KeyError::WrongCase:
        // An identity is written in capitals and a recipient in small letters, so the same error
        // needs opposite advice. The wrong flag would tell the user to do what he has already
        // done.
        return identity ? "píše se velkými písmeny" : "píše se malými písmeny";
    case age::KeyError::WrongPrefix:
        return identity ? "nezačíná AGE-SECRET-KEY-1" : "nezačíná age1";
    case age::KeyError::WrongLength:
        return "nesprávná délka";
    case age::KeyError::BadChecksum:
        return "chybný kontrolní součet";
    case age::KeyError::LowOrder:
        return "bod malého řádu, nepoužitelný";
    case age::KeyError::BadKey:
        return "neplatný klíč";
    // These three give an empty view, so a caller must not treat an empty reason as text to show.
    case age::KeyError::None:
    case age::KeyError::NoKey:
    case age::KeyError::BadSshKey: // told by sshReasonOf
        break;
    }
    return {};
}

std::string sshReasonOf(const age::SshKeyProblem& problem) {
    using age::SshKeyError;
    switch (problem.error) {
    case SshKeyError::BadBase64:
        return "chybné kódování base64";
    case SshKeyError::Truncated:
        return "klíč je zkrácený nebo má data navíc";
    case SshKeyError::WrongType:
        // The name ends the phrase, so an empty one leaves the colon with nothing after it.
        return "uvnitř klíče je jiný typ: " + problem.name;
    case SshKeyError::UnsupportedType:
        return "typ klíče " + problem.name + " age nepoužívá, jen ssh-ed25519 a ssh-rsa";
    case SshKeyError::BadKey:
        return "nepoužitelný klíč";
    case SshKeyError::TooSmall:
        return "klíč RSA kratší než 2048 bitů";
    case SshKeyError::BadArmor:
        return "chybí řádek BEGIN nebo END";
    case SshKeyError::NotOpenssh:
        return "není ve formátu openssh-key-v1";
    case SshKeyError::UnknownCipher:
        return "neznámá šifra " + problem.name;
    case SshKeyError::UnknownKdf:
        return "neznámé odvození klíče " + problem.name;
    case SshKeyError::SeveralKeys:
        return "soubor nemá právě jeden klíč";
    case SshKeyError::WrongPassphrase:
        return "chybné heslo ke klíči";
    case SshKeyError::Damaged:
        return "klíč je poškozený";
    case SshKeyError::KeyMismatch:
        return "soukromý klíč nepatří k uloženému veřejnému";
    case SshKeyError::NoPublicKey:
        return "klíč PEM chráněný heslem potřebuje veřejný klíč " + problem.name +
               " vedle sebe, nebo jej převeďte: ssh-keygen -p -m RFC4716 -f SOUBOR";
    case SshKeyError::NoPassphrase:
        return "heslo nezadáno";
    case SshKeyError::None:
        break;
    }
    return {};
}

std::string mixedKindsMessage(age::KeyKind postQuantum, age::KeyKind classic) {
    // The arguments are not checked: swapped, they would still give a fluent sentence, but name
    // the two keys in the wrong places. The views become strings first because + does not join a
    // string_view to a string.
    return "Klíč " + std::string(keyKindName(postQuantum)) + " nelze spojit s klíčem " +
           std::string(keyKindName(classic)) + ": soubor by pak chránil jen klasický klíč!";
}

} // namespace czech
