// How the page lays out the wall description's fields: in the groups an
// engineer thinks in. Only the grouping lives here; every field's unit,
// meaning and range come from the analysis's own field table, and a field the
// table gains without a group here still appears, under "Other".

export const FIELD_GROUPS = [
    { id: 'wall', title: 'Wall', fields: ['Title'] },
    {
        id: 'geometry',
        title: 'Geometry',
        fields: ['WallHeight', 'StemHeight', 'StemBaseThickness', 'BackBatter', 'ToeLength',
            'ToeEndThickness', 'ToeHaunch', 'HeelLength', 'HeelEndThickness'],
    },
    { id: 'backfill', title: 'Backfill', fields: ['Slope', 'SlopeHeight', 'SlopeGradient'] },
    { id: 'soil', title: 'Soil', fields: ['FrictionAngle', 'Cohesion', 'UnitWeight'] },
    { id: 'loads', title: 'Loads', fields: ['Surcharge', 'SurchargeOn', 'SeismicCoefficient'] },
    {
        id: 'reinforcement',
        title: 'Reinforcement and shear',
        fields: ['BarTable', 'StemBarNo', 'StemBarPitch', 'StemCover', 'ToeBarNo', 'ToeBarPitch',
            'ToeCover', 'HeelBarNo', 'HeelBarPitch', 'HeelCover', 'ToeShearSpan', 'HeelShearSpan',
            'SectionWidth'],
    },
    { id: 'analysis', title: 'Trial wedges', fields: ['Count'] },
    { id: 'stability', title: 'Stability', fields: ['Stability'] },
];

// Members a file may carry that the form does not edit; they are kept as
// they were and written back when the wall is saved.
export const KEPT_AS_WRITTEN = new Set(['$schema', 'ForceUnit']);

// "HeelEndThickness" -> "Heel end thickness": the field's name in words; the
// name itself is shown beside it, as files and messages use it.
export function wordsOf(name) {
    const words = name.replace(/([a-z])([A-Z])/g, '$1 $2').toLowerCase();
    return words.charAt(0).toUpperCase() + words.slice(1);
}

// The fields of the table in groups, in the order of FIELD_GROUPS; fields the
// groups do not name, other than those kept as written, go to "Other".
export function groupFields(table) {
    const byName = new Map(table.map((field) => [field.name, field]));
    const placed = new Set();
    const groups = FIELD_GROUPS.map((group) => {
        const fields = group.fields.filter((name) => byName.has(name)).map((name) => byName.get(name));
        fields.forEach((field) => placed.add(field.name));
        return { ...group, fields };
    });
    const rest = table.filter((field) => !placed.has(field.name) && !KEPT_AS_WRITTEN.has(field.name));
    if (rest.length > 0) groups.push({ id: 'other', title: 'Other', fields: rest });
    return groups.filter((group) => group.fields.length > 0);
}
