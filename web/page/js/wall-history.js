// Undo and redo over the whole wall, kept in the browser's own history: each
// committed edit (a pause in typing, a field left, a wall opened) is an entry
// of its own with the wall in its address (#wall=...), so that Back and
// Forward, the Undo and Redo buttons and the keys move through the same
// walls. The walls themselves are kept here, by entry, as compact
// description text; an entry of another visit of the page (before a reload)
// carries its wall in its address, which the page reads as a link.

export class EditHistory {
    // linkOf(description): the address carrying a wall; restore(text): shows
    // the wall of an entry gone back or forward to.
    constructor(linkOf, restore) {
        this.linkOf = linkOf;
        this.restore = restore;
        this.entries = [];
        this.at = -1;
        // Tells this visit's entries from those of an earlier one.
        this.visit = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
        this.onChange = () => {};
        window.addEventListener('popstate', (event) => this.#moved(event.state));
    }

    // The wall in the form becomes the current entry, unless it is that
    // entry's wall already. Edits after an undo drop the walls undone.
    // replace: the browser made the entry itself (a link typed in the
    // address bar), so it is filled in rather than followed by another.
    commit(description, { replace = false } = {}) {
        const text = description.text({ compact: true });
        if (this.entries[this.at] === text) return false;
        this.entries.length = this.at + 1;
        this.entries.push(text);
        this.at += 1;
        const state = { visit: this.visit, at: this.at };
        const url = this.linkOf(description);
        if (this.at === 0 || replace) history.replaceState(state, '', url);
        else history.pushState(state, '', url);
        this.onChange();
        return true;
    }

    canUndo() {
        return this.at > 0;
    }

    canRedo() {
        return this.at < this.entries.length - 1;
    }

    undo() {
        if (this.canUndo()) history.back();
    }

    redo() {
        if (this.canRedo()) history.forward();
    }

    #moved(state) {
        if (state?.visit !== this.visit || !(state.at >= 0 && state.at < this.entries.length)) return;
        this.at = state.at;
        this.restore(this.entries[this.at]);
        this.onChange();
    }
}
