// Reading host answers into typed records. Messages follow one fixed form so that a failed read
// says what was found and what was expected, the way the host's own decoder words it.

export type Outcome<T> = { ok: true; value: T } | { ok: false; error: string };
export type Reader<T> = (value: unknown) => Outcome<T>;

export const MAX_SAFE_UNSIGNED = Number.MAX_SAFE_INTEGER; // 2^53 - 1
const U32_LIMIT = 2 ** 32;

export function ok<T>(value: T): Outcome<T> {
  return { ok: true, value };
}

export function fail<T>(error: string): Outcome<T> {
  return { ok: false, error };
}

/** How a found value is named in a message. */
export function describe_value(value: unknown): string {
  if (value === null || value === undefined) return "unit value";
  if (typeof value === "boolean") return `boolean \`${value}\``;
  if (typeof value === "number") return `floating point \`${value}\``;
  if (typeof value === "string") return `string "${value}"`;
  if (Array.isArray(value)) return "sequence";
  if (typeof value === "object") return "map";
  return typeof value;
}

export function invalid_type(value: unknown, expected: string): string {
  return `invalid type: ${describe_value(value)}, expected ${expected}`;
}

function invalid_value(value: unknown, expected: string): string {
  return `invalid value: ${describe_value(value)}, expected ${expected}`;
}

export const read_string: Reader<string> = (value) =>
  typeof value === "string" ? ok(value) : fail(invalid_type(value, "a string"));

export const read_bool: Reader<boolean> = (value) =>
  typeof value === "boolean" ? ok(value) : fail(invalid_type(value, "a boolean"));

function read_unsigned(value: unknown, expected: string, limit: number): Outcome<number> {
  if (typeof value !== "number" || !Number.isInteger(value) || value > MAX_SAFE_UNSIGNED) {
    return fail(invalid_type(value, expected));
  }
  if (value < 0 || value >= limit) return fail(invalid_value(value, expected));
  return ok(value === 0 ? 0 : value); // -0 reads as 0
}

export const read_u64: Reader<number> = (value) => read_unsigned(value, "u64", Infinity);
export const read_u32: Reader<number> = (value) => read_unsigned(value, "u32", U32_LIMIT);

function is_map(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** A list: every element read in order; the first unreadable one is the list's message. */
export function list_of<T>(element: Reader<T>): Reader<T[]> {
  return (value) => {
    if (!Array.isArray(value)) return fail(invalid_type(value, "a sequence"));
    const items: T[] = [];
    for (const item of value) {
      const read = element(item);
      if (!read.ok) return read;
      items.push(read.value);
    }
    return ok(items);
  };
}

/** An object read as a map from its keys to records. */
export function map_of<T>(entry: Reader<T>): Reader<Map<string, T>> {
  return (value) => {
    if (!is_map(value)) return fail(invalid_type(value, "a map"));
    const entries = new Map<string, T>();
    for (const key of Object.keys(value)) {
      const read = entry(value[key]);
      if (!read.ok) return read;
      entries.set(key, read.value);
    }
    return ok(entries);
  };
}

export type Field<V> = { read: Reader<NonNullable<V>>; required: boolean };

export function required<V>(read: Reader<V>): Field<V> {
  return { read: read as Reader<NonNullable<V>>, required: true };
}

export function optional<V>(read: Reader<V>): Field<V | undefined> {
  return { read: read as Reader<NonNullable<V>>, required: false };
}

/**
 * A record: fields read in declaration order, keys it does not declare ignored. A wrongly typed
 * field stops the read at once; a missing required one is reported only after every present
 * field has been read.
 */
export function struct<T>(name: string, fields: { [K in keyof T]-?: Field<T[K]> }): Reader<T> {
  const expected = `struct ${name}`;
  const keys = Object.keys(fields) as (keyof T & string)[];
  return (value) => {
    if (!is_map(value)) return fail(invalid_type(value, expected));
    const record = {} as Record<string, unknown>;
    let missing: string | undefined;
    for (const key of keys) {
      const field = fields[key] as Field<unknown>;
      const raw = Object.prototype.hasOwnProperty.call(value, key) ? value[key] : undefined;
      if (raw === undefined || (raw === null && !field.required)) {
        if (field.required) missing ??= key;
        record[key] = undefined;
        continue;
      }
      const read = field.read(raw);
      if (!read.ok) return read;
      record[key] = read.value;
    }
    if (missing !== undefined) return fail(`missing field \`${missing}\``);
    return ok(record as T);
  };
}
