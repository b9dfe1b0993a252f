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
    const names = (node) => [...node.attributes].map((attribute) => attribute.name).join(' ');
    if (names(shown) !== names(fresh)) {
        for (const attribute of [...shown.attributes]) shown.removeAttributeNode(attribute);
        for (const attribute of fresh.attributes) shown.setAttributeNS(attribute.namespaceURI, attribute.name, attribute.value);
        return;
    }
    for (const attribute of fresh.attributes) {
        if (shown.getAttributeNS(attribute.namespaceURI, attribute.localName) !== attribute.value) {
            shown.setAttributeNS(attribute.namespaceURI, attribute.name, attribute.value);
        }
    }
}

const sameKind = (shown, fresh) => shown.nodeType === fresh.nodeType
    && (shown.nodeType !== Node.ELEMENT_NODE
        || (shown.namespaceURI === fresh.namespaceURI && shown.localName === fresh.localName));

function patchNode(shown, fresh) {
    if (!sameKind(shown, fresh)) {
        shown.replaceWith(fresh);
    } else if (shown.nodeType === Node.ELEMENT_NODE) {
        patchAttributes(shown, fresh);
        patchChildren(shown, [...fresh.childNodes]);
    } else if (shown.nodeValue !== fresh.nodeValue) {
        shown.nodeValue = fresh.nodeValue;
    }
}

// Makes the children of `shown` those of the list `fresh` (nodes not in the
// document; the ones taken over are moved out of wherever they were).
export function patchChildren(shown, fresh) {
    const current = [...shown.childNodes];
    const common = Math.min(current.length, fresh.length);
    for (let k = 0; k < common; ++k) patchNode(current[k], fresh[k]);
    for (let k = common; k < current.length; ++k) current[k].remove();
    if (fresh.length > common) shown.append(...fresh.slice(common));
}

// Makes the element `shown` the element `fresh` (same tag): its attributes
// and its children.
export function patchElement(shown, fresh) {
    patchAttributes(shown, fresh);
    patchChildren(shown, [...fresh.childNodes]);
}
