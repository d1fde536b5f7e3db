// The other side of zuno-cli's interop tests: the npm package
// age-encryption, installed into the build folder (NPM_DIR).
//   node npm_age.mjs NPM_DIR keygen pq|x25519        identity file on stdout
//   node npm_age.mjs NPM_DIR encrypt [--armor] RECIPIENT...  stdin to stdout
//   node npm_age.mjs NPM_DIR decrypt IDENTITY_FILE   stdin to stdout
import { readFileSync, writeSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [npmDir, command, ...args] = process.argv.slice(2);
const age = await import(
  pathToFileURL(`${npmDir}/node_modules/age-encryption/dist/index.js`).href
);

function out(bytes) {
  for (let at = 0; at < bytes.length; ) {
    at += writeSync(1, bytes, at);
  }
}

if (command === "keygen") {
  const identity =
    args[0] === "x25519" ? await age.generateX25519Identity() : await age.generateHybridIdentity();
  const recipient = await age.identityToRecipient(identity);
  out(Buffer.from(`# public key: ${recipient}\n${identity}\n`));
} else if (command === "encrypt") {
  const armor = args[0] === "--armor";
  const encrypter = new age.Encrypter();
  for (const recipient of armor ? args.slice(1) : args) {
    encrypter.addRecipient(recipient);
  }
  const file = await encrypter.encrypt(new Uint8Array(readFileSync(0)));
  out(armor ? Buffer.from(age.armor.encode(file)) : file);
} else if (command === "decrypt") {
  const decrypter = new age.Decrypter();
  for (const line of readFileSync(args[0], "utf8").split(/\r?\n/)) {
    if (line !== "" && !line.startsWith("#")) {
      decrypter.addIdentity(line);
    }
  }
  let file = new Uint8Array(readFileSync(0));
  const text = Buffer.from(file).toString("latin1");
  if (text.trimStart().startsWith("-----BEGIN AGE ENCRYPTED FILE-----")) {
    file = age.armor.decode(text);
  }
  out(await decrypter.decrypt(file));
} else {
  process.stderr.write(`npm_age.mjs: unknown command ${command}\n`);
  process.exit(2);
}
