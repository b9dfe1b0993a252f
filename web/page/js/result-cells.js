// The small pieces every results table is made of: a cell with text, a
// verdict in words and colour, a design case's name.

export const VERDICT_WORDS = { pass: 'OK', fail: 'FAILS', 'not checked': 'not checked' };
const CASE_WORDS = { ordinary: 'ordinary', seismic: 'seismic' };

export function cell(tag, text, className) {
    const node = document.createElement(tag);
    node.textContent = text;
    if (className) node.className = className;
    return node;
}

export function verdictBadge(verdict) {
    return cell('span', VERDICT_WORDS[verdict] ?? verdict, `verdict verdict-${verdict.replace(/ /g, '-')}`);
}

export const caseName = (designCase) => CASE_WORDS[designCase.case] ?? designCase.case;
