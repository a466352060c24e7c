// Runs the Khronos glTF validator over every .glb of a model folder and prints
// one line per file; exits 1 when any file has an error. Usage:
//   node models_validate.js <node_modules dir> <models dir>
const fs = require('fs');
const path = require('path');
const validator = require(path.join(process.argv[2], 'gltf-validator'));
const root = process.argv[3];

function walk(dir, out) {
    for (const e of fs.readdirSync(dir, {withFileTypes: true}).sort((a, b) => a.name < b.name ? -1 : 1)) {
        const p = path.join(dir, e.name);
        if (e.isDirectory()) walk(p, out);
        else if (e.name.endsWith('.glb')) out.push(p);
    }
    return out;
}

(async () => {
    const files = walk(root, []);
    let bad = 0, warnings = 0;
    for (const f of files) {
        const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(f)), {uri: f, maxIssues: 50});
        const is = report.issues;
        warnings += is.numWarnings;
        const rel = path.relative(root, f);
        console.log(`[validate] ${rel}: errors=${is.numErrors} warnings=${is.numWarnings} infos=${is.numInfos}`);
        for (const m of is.messages)
            if (m.severity <= 1) console.log(`    ${m.severity ? 'warning' : 'error'} ${m.code} ${m.pointer || ''} ${m.message}`);
        if (is.numErrors) bad++;
    }
    console.log(`[validate] ${files.length} files, ${bad} with errors, ${warnings} warnings`);
    process.exit(files.length && !bad ? 0 : 1);
})().catch(e => { console.error(e); process.exit(1); });
