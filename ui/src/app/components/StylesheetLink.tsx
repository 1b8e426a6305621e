import stylesheet_url from "../../../assets/styles.css?url";

/** Each view links the stylesheet as its first element. */
export function StylesheetLink() {
  return <link rel="stylesheet" href={stylesheet_url} />;
}
