// Brings what the page shows to a freshly drawn copy of it by changing only
// what differs: a text that changed, an attribute, a node of another kind.
// The result is the fresh copy, node for node and attribute for attribute
// (its markup the same bytes), but the browser keeps the layout and the
// paint of everything unchanged (from one edit to the next, most of a
// table's cells and most of the drawing's elements), where replacing the
// whole would lay out and paint it all again.
//
// Only the nodes' markup is carried over: a fresh node's event listeners and
// unreflected properties are not, so this is for content drawn from data
// alone (the page listens on the containers, not on the drawn nodes).

// Values that changed are set in place; when the attributes themselves
// differ (one added or removed), they are set again in the fresh node's
// order, so that the markup is the fresh node's to the byte.
function patchAttributes(shown, fresh) {
    const have = shown.attributes;
    const want = fresh.attributes;
    let sameNames = have.length === want.length;
    for (let k = 0; sameNames && k < want.length; ++k) sameNames = have[k].name === want[k].name;
    if (!sameNames) {
        while (have.length > 0) shown.removeAttributeNode(have[0]);
        for (const attribute of want) shown.setAttributeNS(attribute.namespaceURI, attribute.name, attribute.value);
        return;
    }
    for (let k = 0; k < want.length; ++k) {
        if (have[k].value !== want[k].value) have[k].value = want[k].value;
    }
}

const sameKind = (shown, fresh) => shown.nodeType === fresh.nodeType
    && (shown.nodeType !== Node.ELEMENT_NODE
        || (shown.localName === fresh.localName && shown.namespaceURI === fresh.namespaceURI));

function patchNode(shown, fresh) {
    if (!sameKind(shown, fresh)) {
        shown.replaceWith(fresh);
    } else if (shown.nodeType === Node.ELEMENT_NODE) {
        patchElement(shown, fresh);
    } else if (shown.nodeValue !== fresh.nodeValue) {
        shown.nodeValue = fresh.nodeValue;
    }
}

// Makes the children of `shown` those of the node `fresh` (an element or a
// fragment, not in the document), walked as siblings: no list is made of
// them. The ones taken over are moved out of `fresh`.
export function patchChildNodes(shown, fresh) {
    let node = shown.firstChild;
    let taken = fresh.firstChild;
    while (node !== null && taken !== null) {
        const next = node.nextSibling;
        const nextTaken = taken.nextSibling;
        patchNode(node, taken);
        node = next;
        taken = nextTaken;
    }
    while (node !== null) {
        const next = node.nextSibling;
        node.remove();
        node = next;
    }
    while (taken !== null) {
        const nextTaken = taken.nextSibling;
        shown.append(taken);
        taken = nextTaken;
    }
}

// Makes the children of `shown` those of the list `fresh` (nodes not in the
// document; the ones taken over are moved out of wherever they were).
export function patchChildren(shown, fresh) {
    const holder = document.createDocumentFragment();
    holder.append(...fresh);
    patchChildNodes(shown, holder);
}

// Makes the element `shown` the element `fresh` (same tag): its attributes
// and its children.
export function patchElement(shown, fresh) {
    patchAttributes(shown, fresh);
    patchChildNodes(shown, fresh);
}
